/*
 * Chooses which component's anchors place an element, testing the narrow placement first so that
 * it overrides the RectTransform.
 */
#include "platform/ui/ElementPlacement.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/NarrowPlacement.h"

namespace crumple::platform {

std::optional<Anchors> PlacementOf(const SceneObject& object, const Rect& canvas) {
    if (const auto* narrow = object.GetComponent<NarrowPlacement>();
        narrow && narrow->HoldsOn(canvas))
        return Anchors{narrow->anchorMin, narrow->anchorMax, narrow->pivot,
                       narrow->anchoredPosition, narrow->sizeDelta};
    // Also reached when the object has a narrow placement that does not hold on this canvas.
    if (const auto* rt = object.GetComponent<RectTransform>())
        return Anchors{rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition,
                       rt->sizeDelta};
    return std::nullopt;
}

}  // namespace crumple::platform
