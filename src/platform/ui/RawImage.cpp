/*
 * Gives the field system a JSON form for Rect and registers the raw image's fields. The codec has
 * to be specialised ahead of DescribeFields, which uses it for uvRect.
 */
#include "platform/ui/RawImage.h"

#include "platform/scene/FieldCodec.h"
#include "platform/ui/UiCodecs.h"

namespace crumple::platform {

/// Rectangles are written as [x, y, width, height].
template <>
struct FieldCodec<Rect> {
    static void Check(const nlohmann::json& v, const CheckContext& ctx) {
        if (!v.is_array() || v.size() != 4)
            ctx.Fail("expected four numbers [x, y, width, height]");
        for (const auto& n : v) {
            if (!n.is_number())
                ctx.Fail("expected four numbers [x, y, width, height]");
        }
    }
    // Indexes four elements without testing, so the value must have passed Check, which does not
    // limit their range.
    static void Apply(const nlohmann::json& v, Rect& out, const ApplyContext&) {
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
    }
};

void RawImage::DescribeFields(FieldList<RawImage>& fields) {
    DescribeGraphicFields(fields)
        .Field("texture", &RawImage::texture)
        .Field("uvRect", &RawImage::uvRect);
}

}  // namespace crumple::platform
