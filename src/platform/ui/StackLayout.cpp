/*
 * Close finds the bands of room freed by left-out children, merges them and shrinks the panel by
 * their total. It stores the bands and both rectangles, from which ChildArea then places each
 * child, so Close must run first. All measuring is done in the open panel, so closing one band
 * never shifts the measure of another.
 */
#include "platform/ui/StackLayout.h"

#include <algorithm>
#include <optional>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/DesktopOnly.h"
#include "platform/ui/ElementPlacement.h"

namespace crumple::platform {

namespace {

float Along(Vec2 v, StackAxis axis) {
    return axis == StackAxis::Vertical ? v.y : v.x;
}

/// Where a child stands along the axis in the open panel (reference pixels).
struct Extent {
    float lead = 0, trail = 0;
};

/// None for a child that stretches with the panel along the axis: it holds no room of its own
/// and follows the panel's size instead of moving.
std::optional<Extent> ExtentOf(const SceneObject& child, const Rect& open, const Rect& canvas,
                               StackAxis axis) {
    std::optional<Anchors> anchors = PlacementOf(child, canvas);
    if (!anchors || Along(anchors->min, axis) != Along(anchors->max, axis))
        return std::nullopt;
    Rect r = PlaceByAnchors(open, *anchors);
    return Extent{Along(r.Min(), axis), Along(r.Max(), axis)};
}

bool IsLeftOut(const SceneObject& child) {
    const auto* desktopOnly = child.GetComponent<DesktopOnly>();
    return desktopOnly && desktopOnly->IsLeftOut();
}

}  // namespace

Rect StackLayout::Close(const Rect& open, Vec2 pivot, const Rect& canvas) {
    bands_.clear();
    open_ = closed_ = open;
    canvas_ = canvas;
    pivot_ = Along(pivot, axis);
    for (const Transform* child : GetTransform().Children()) {
        if (IsLeftOut(child->Object())) {
            if (std::optional<Band> band = FreedBy(*child))
                AddBand(*band);
        }
    }
    // shrink_ may be stale here, but ChildArea returns before reading it when there are no bands.
    if (bands_.empty())
        return open;
    shrink_ = 0;
    for (const Band& band : bands_)
        shrink_ += band.end - band.begin;
    if (axis == StackAxis::Vertical) {
        // A panel at y 100 and 400 high that loses 50 about pivot 0.5 goes to y 125 and height
        // 350, its centre still at 300.
        closed_.y += shrink_ * pivot_;
        closed_.height -= shrink_;
    } else {
        closed_.x += shrink_ * pivot_;
        closed_.width -= shrink_;
    }
    return closed_;
}

std::optional<StackLayout::Band> StackLayout::FreedBy(const Transform& left) const {
    std::optional<Extent> room = ExtentOf(left.Object(), open_, canvas_, axis);
    if (!room)
        return std::nullopt;
    const std::vector<Transform*>& children = GetTransform().Children();
    std::optional<float> before, after;  // the nearest edges of its neighbours
    for (const Transform* other : children) {
        std::optional<Extent> e =
            other == &left ? std::nullopt : ExtentOf(other->Object(), open_, canvas_, axis);
        if (e && e->trail <= room->lead && (!before || e->trail > *before))
            before = e->trail;
        if (e && e->lead >= room->trail && (!after || e->lead < *after))
            after = e->lead;
    }
    // If the neighbour before ends at 40 and the child spans 50 to 90, the band is 40 to 90. A
    // first child spanning 0 to 40 with the next at 50 frees 0 to 50.
    Band band =
        before ? Band{*before, room->trail} : Band{room->lead, after ? *after : room->trail};
    bool covered = std::any_of(children.begin(), children.end(), [&](const Transform* kept) {
        if (IsLeftOut(kept->Object()))
            return false;
        std::optional<Extent> e = ExtentOf(kept->Object(), open_, canvas_, axis);
        return e && e->lead < band.end && e->trail > band.begin;
    });
    if (covered || band.end <= band.begin)
        return std::nullopt;
    return band;
}

void StackLayout::AddBand(Band band) {
    // Two controls left out side by side free the same room once.
    for (auto it = bands_.begin(); it != bands_.end();) {
        // Bands that only touch stay apart, as their sum is the same. One pass is enough: stored
        // bands do not overlap, so a merge cannot reach one already passed.
        if (it->begin < band.end && it->end > band.begin) {
            band = {std::min(band.begin, it->begin), std::max(band.end, it->end)};
            it = bands_.erase(it);
        } else {
            ++it;
        }
    }
    bands_.push_back(band);
}

Rect StackLayout::ChildArea(const SceneObject& child) const {
    if (bands_.empty())
        return open_;
    std::optional<Extent> e = ExtentOf(child, open_, canvas_, axis);
    if (!e)
        return closed_;
    // With 50 closed about pivot 0.5, a child before the band moves by 25 and one beyond it by 25
    // - 50 = -25, so both keep their place in the shrunken panel.
    float move = shrink_ * pivot_;
    for (const Band& band : bands_) {
        if (band.end <= e->lead)
            move -= band.end - band.begin;
    }
    Rect area = open_;
    (axis == StackAxis::Vertical ? area.y : area.x) += move;
    return area;
}

void StackLayout::DescribeFields(FieldList<StackLayout>& fields) {
    // Only the axis is registered; the rest is worked out by Close.
    fields.Field("axis", &StackLayout::axis);
}

}  // namespace crumple::platform
