/*
 * Each frame Update finds the topmost panel, settles the focus on one of its candidate buttons,
 * then turns direction, back and confirm presses into focus moves and button presses. The focus is
 * settled before any press is read, so that a press acts on the current layout. Between frames
 * panel_ tells a new panel from the same one, focusRect_ lets a neighbour inherit the focus, and
 * held_ keeps a confirm press open until its release.
 */
#include "platform/ui/FocusNavigator.h"

#include <algorithm>

#include "platform/input/InputState.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/MenuPanel.h"
#include "platform/ui/UiSystem.h"

namespace crumple::platform {

namespace {

// A finger resting still does not count, so it does not go on hiding the focus.
bool TouchedThisFrame(const InputState& input) {
    return input.PointerMovedThisFrame() ||
           std::any_of(input.touches.Touches().begin(), input.touches.Touches().end(),
                       [](const Touch& t) {
                           return t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved;
                       });
}

/// The topmost shown panel: the last one laid out, as later elements draw over earlier ones.
MenuPanel* TopPanel(const UiSystem& ui) {
    const auto& elements = ui.Elements();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        SceneObject* object = it->object.Get();
        // A fully transparent element is passed over, so a faded-out panel does not keep the focus
        // from the one beneath.
        if (!object || it->alpha <= 0)
            continue;
        if (auto* panel = object->GetComponent<MenuPanel>(); panel && panel->IsActiveAndEnabled())
            return panel;
    }
    return nullptr;
}

bool Usable(const Button* button) {
    return button && button->interactable && button->IsActiveAndEnabled();
}

}  // namespace

// Tries in turn: the present focus, its nearest neighbour, the place remembered for this panel,
// firstSelected, then the first candidate. With no candidates the focus ends up null.
void FocusNavigator::Refocus(const MenuPanel& panel, const std::vector<FocusCandidate>& candidates,
                             bool newPanel) {
    auto has = [&](const Button* b) {
        return b && std::any_of(candidates.begin(), candidates.end(),
                                [b](const FocusCandidate& c) { return c.button == b; });
    };
    if (!newPanel && has(focus_.Get()))
        return;
    if (!newPanel && focus_ && !candidates.empty()) {
        // It went away (hidden, disabled): its nearest neighbour takes over, as a Buy control
        // becoming Select in the same place keeps the focus there.
        Vec2 at = focusRect_.Center();
        auto distance = [at](const FocusCandidate& c) {
            Vec2 d = c.rect.Center() - at;
            // Squared distances order the same way as real ones, so no root is needed.
            return d.x * d.x + d.y * d.y;
        };
        auto nearest = std::min_element(candidates.begin(), candidates.end(),
                                        [&](const FocusCandidate& a, const FocusCandidate& b) {
                                            return distance(a) < distance(b);
                                        });
        focus_ = nearest->button;
        return;
    }
    auto covered = std::find_if(covered_.begin(), covered_.end(),
                                [&](const auto& c) { return c.first == &panel; });
    // Copied out before the erase below destroys the entry; a remembered place is used once.
    Button* before = covered == covered_.end() ? nullptr : covered->second.Get();
    if (covered != covered_.end())
        covered_.erase(covered);
    if (has(before))
        focus_ = before;
    else if (has(panel.firstSelected.Get()))
        focus_ = panel.firstSelected.Get();
    else
        focus_ = candidates.empty() ? nullptr : candidates.front().button;
}

// A held direction fires at 0, then after 0.4, 0.52 and 0.64 seconds, at most once a frame.
bool FocusNavigator::Fires(Direction& d, const InputState& input, float seconds, bool usable) {
    bool held = input.IsHeld(d.action);
    bool pressed = input.WasPressed(d.action);
    bool wasDown = d.down;
    // Updated before the early returns, so that a key going down while there is no focus is not
    // taken for a new press later.
    d.down = held;
    if (!usable) {
        d.blocked = held;
        return false;
    }
    if (d.blocked) {
        d.blocked = held;
        // A blocked key that is up again yet reports a press was tapped between frames, and that
        // tap counts.
        if (held || !pressed)
            return false;
    }
    if (pressed || (held && !wasDown)) {
        d.heldFor = 0;
        d.nextRepeat = RepeatDelay;
        return true;
    }
    if (!held)
        return false;
    d.heldFor += seconds;
    if (d.heldFor < d.nextRepeat)
        return false;
    // Stepping from the due time, not from heldFor, keeps a late frame from slowing the repeat
    // rate.
    d.nextRepeat += RepeatInterval;
    return true;
}

void FocusNavigator::ReleaseConfirm(const InputState& input) {
    Button* held = held_.Get();
    if (!held || input.IsHeld(InputAction::MenuConfirm))
        return;
    // Cleared before the call, so whatever the button sets off finds no press still open. The
    // button is told whether the focus is still on it.
    held_ = nullptr;
    held->PointerUp(held == focus_.Get());
}

void FocusNavigator::Update(const UiSystem& ui, InputState& input, float seconds) {
    if (TouchedThisFrame(input))
        input.menuFocusShown = false;
    // Runs before the focus can change below, so the release is judged against the focus of the
    // last frame.
    ReleaseConfirm(input);

    MenuPanel* panel = TopPanel(ui);
    // Only a panel going under another keeps its place: one that closes opens afresh.
    if (panel && panel != panel_.Get() && panel_ && focus_) {
        std::erase_if(covered_, [](const auto& c) { return !c.first; });
        covered_.emplace_back(panel_, focus_);
    }
    std::vector<FocusCandidate> candidates;
    if (panel) {
        candidates = FocusCandidates(ui, *panel);
        Refocus(*panel, candidates, panel != panel_.Get());
        // Act measures its moves from focusRect_, so it must match the focus just chosen.
        Track(candidates);
    } else {
        focus_ = nullptr;
    }
    panel_ = panel;

    std::array<bool, 4> fired{};
    // Every direction is stepped even when back wins below, or its held state and repeat timer
    // would go stale.
    for (std::size_t i = 0; i < directions_.size(); ++i)
        fired[i] = Fires(directions_[i], input, seconds, focus_ != nullptr);
    // Read before back or pause shows the focus, so a direction pressed in that same frame still
    // only reveals it.
    bool wasShown = input.menuFocusShown;
    // Escape or start is the keys or the pad at work, and with no menu up opens the pause menu,
    // whose focus should then show.
    if (input.WasPressed(InputAction::MenuBack) || input.WasPressed(InputAction::Pause))
        input.menuFocusShown = true;
    if (panel && input.WasPressed(InputAction::MenuBack) && Usable(panel->backButton.Get())) {
        input.Consume(InputAction::MenuBack);
        panel->backButton->Click();
    } else if (focus_) {
        Act(input, fired, candidates, wasShown);
    }
    shown_ = input.menuFocusShown;
}

// Needs a focus, which Update checks before calling. Directions come before confirm, so a confirm
// in the same frame presses the button just moved to.
void FocusNavigator::Act(InputState& input, const std::array<bool, 4>& fired,
                         const std::vector<FocusCandidate>& candidates, bool wasShown) {
    // While the focus was hidden a press only shows it: the player cannot have aimed it.
    for (std::size_t i = 0; i < directions_.size(); ++i) {
        if (!fired[i])
            continue;
        input.Consume(directions_[i].action);
        input.menuFocusShown = true;
        if (wasShown) {
            if (Button* next =
                    NearestThatWay(candidates, focus_.Get(), focusRect_, directions_[i].step))
                focus_ = next;
            // Up and right in one frame make two moves; the second must start from the new
            // button's rectangle.
            Track(candidates);
        }
    }
    if (input.WasPressed(InputAction::MenuConfirm)) {
        input.Consume(InputAction::MenuConfirm);
        input.menuFocusShown = true;
        if (wasShown) {
            held_ = focus_;
            focus_->PointerDown();
            ReleaseConfirm(input);  // a quick tap went down and up between frames
        }
    }
}

void FocusNavigator::Track(const std::vector<FocusCandidate>& candidates) {
    for (const FocusCandidate& c : candidates) {
        if (c.button == focus_.Get())
            focusRect_ = c.rect;
    }
}

}  // namespace crumple::platform
