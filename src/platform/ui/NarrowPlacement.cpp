/*
 * Registers the width limit and the five placement values. These five have the same names as the
 * fields of RectTransform, so both kinds of placement are described alike.
 */
#include "platform/ui/NarrowPlacement.h"

#include "platform/scene/FieldCodec.h"
#include "platform/ui/UiCodecs.h"

namespace crumple::platform {

void NarrowPlacement::DescribeFields(FieldList<NarrowPlacement>& fields) {
    fields.Field("belowCanvasWidth", &NarrowPlacement::belowCanvasWidth)
        .Field("anchorMin", &NarrowPlacement::anchorMin)
        .Field("anchorMax", &NarrowPlacement::anchorMax)
        .Field("pivot", &NarrowPlacement::pivot)
        .Field("anchoredPosition", &NarrowPlacement::anchoredPosition)
        .Field("sizeDelta", &NarrowPlacement::sizeDelta);
}

}  // namespace crumple::platform
