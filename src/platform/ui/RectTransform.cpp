/*
 * Turns anchors into a rectangle inside a parent, and registers the component's fields.
 */
#include "platform/ui/RectTransform.h"

#include "platform/scene/FieldCodec.h"
#include "platform/ui/UiCodecs.h"

namespace crumple::platform {

Rect PlaceByAnchors(const Rect& parent, const Anchors& anchors) {
    Vec2 lo = parent.Min() + parent.Size().Scaled(anchors.min);
    Vec2 hi = parent.Min() + parent.Size().Scaled(anchors.max);
    Vec2 size = hi - lo + anchors.sizeDelta;
    // For a parent from 0 to 1000, both anchors and pivot 0.5, position 10 and sizeDelta 200, the
    // pivot lands at 510 and the element spans 410 to 610.
    Vec2 pivotAt = lo + (hi - lo).Scaled(anchors.pivot) + anchors.position;
    Vec2 topLeft = pivotAt - size.Scaled(anchors.pivot);
    return {topLeft.x, topLeft.y, size.x, size.y};
}

void RectTransform::DescribeFields(FieldList<RectTransform>& fields) {
    fields.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace crumple::platform
