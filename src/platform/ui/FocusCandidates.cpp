#include "platform/ui/FocusCandidates.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/MenuPanel.h"
#include "platform/ui/UiSystem.h"

namespace crumple::platform {

namespace {

/// A gap off to the side counts this much more than one straight ahead, so that a move down a
/// column stays in it rather than jumping to a nearer control beside it.
constexpr float SidewaysWeight = 2;
/// Between controls as far away, the one better centred on the line of the move wins.
constexpr float OffCentreWeight = 0.5f;

/// The rectangle's extent along `axis` (a unit vector), as [low, high].
std::pair<float, float> Extent(const Rect& r, Vec2 axis) {
    float a = r.x * axis.x + r.y * axis.y;
    float b = (r.x + r.width) * axis.x + r.y * axis.y;
    float c = r.x * axis.x + (r.y + r.height) * axis.y;
    float d = (r.x + r.width) * axis.x + (r.y + r.height) * axis.y;
    return {std::min({a, b, c, d}), std::max({a, b, c, d})};
}

}  // namespace

std::vector<FocusCandidate> FocusCandidates(const UiSystem& ui, const MenuPanel& panel) {
    std::vector<FocusCandidate> found;
    for (const UiElement& e : ui.Elements()) {
        SceneObject* object = e.object.Get();
        auto* button = object ? object->GetComponent<Button>() : nullptr;
        if (!button || !button->interactable || !button->IsActiveAndEnabled() || e.alpha <= 0 ||
            e.screenRect.width <= 0 || e.screenRect.height <= 0)
            continue;
        if (object->GetComponentInParent<MenuPanel>() != &panel)
            continue;
        if (ui.ButtonAt(e.screenRect.Center()) != button)
            continue;
        found.push_back({button, e.screenRect});
    }
    return found;
}

Button* NearestThatWay(const std::vector<FocusCandidate>& candidates, const Button* from,
                       const Rect& fromRect, Vec2 step) {
    Vec2 side = {-step.y, step.x};
    float fromFront = Extent(fromRect, step).second;
    auto [fromLeft, fromRight] = Extent(fromRect, side);
    Vec2 fromCentre = fromRect.Center();
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const FocusCandidate& c : candidates) {
        if (c.button == from)
            continue;
        Vec2 centre = c.rect.Center();
        // Only what lies past the front edge is that way: a control beside this one, even a
        // little ahead of it, is reached by moving sideways.
        if (centre.x * step.x + centre.y * step.y <= fromFront)
            continue;
        auto [left, right] = Extent(c.rect, side);
        float ahead = std::max(0.0f, Extent(c.rect, step).first - fromFront);
        float sideways = std::max({0.0f, left - fromRight, fromLeft - right});
        Vec2 offset = centre - fromCentre;
        float offCentre = std::fabs(offset.x * side.x + offset.y * side.y);
        float score = ahead + SidewaysWeight * sideways + OffCentreWeight * offCentre;
        if (score < bestScore) {
            bestScore = score;
            best = c.button;
        }
    }
    return best;
}

}  // namespace crumple::platform
