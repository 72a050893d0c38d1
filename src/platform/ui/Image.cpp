/*
 * Works out which part of its rectangle a bar image shows, and registers the image's fields after
 * those all graphics share.
 */
#include "platform/ui/Image.h"

#include "platform/scene/FieldCodec.h"

namespace crumple::platform {

Rect Image::FilledRect(const Rect& full) const {
    Rect r = full;
    if (fillMethod == FillMethod::Horizontal) {
        r.width = full.width * fillAmount;
        // With x 100, width 200 and fillAmount 0.25, the reversed bar is 50 wide and starts at
        // 250, keeping its right edge at 300.
        if (fillReversed)
            r.x = full.x + full.width - r.width;
    } else if (fillMethod == FillMethod::Vertical) {
        // Bars rise from the bottom, as gauges do; reversed, they hang from the top.
        r.height = full.height * fillAmount;
        if (!fillReversed)
            r.y = full.y + full.height - r.height;
    }
    return r;
}

void Image::DescribeFields(FieldList<Image>& fields) {
    DescribeGraphicFields(fields)
        .Field("sprite", &Image::sprite)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillReversed", &Image::fillReversed)
        .Field("fillAmount", &Image::fillAmount);
}

}  // namespace crumple::platform
