#include "platform/ui/RectTransform.h"

#include "platform/scene/FieldCodec.h"
#include "platform/ui/UiCodecs.h"

namespace crumple::platform {

Rect RectTransform::Place(const Rect& parent) const {
    Vec2 lo = parent.Min() + parent.Size().Scaled(anchorMin);
    Vec2 hi = parent.Min() + parent.Size().Scaled(anchorMax);
    Vec2 size = hi - lo + sizeDelta;
    Vec2 pivotAt = lo + (hi - lo).Scaled(pivot) + anchoredPosition;
    Vec2 topLeft = pivotAt - size.Scaled(pivot);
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
