/*
 * Pairs each listed member of the shadow projector with the text name it has in the field list.
 */
#include "platform/render/ShadowProjector.h"

#include "platform/scene/FieldCodec.h"

namespace crumple::platform {

void ShadowProjector::DescribeFields(FieldList<ShadowProjector>& f) {
    f.Field("size", &ShadowProjector::size)
        .Field("opacity", &ShadowProjector::opacity)
        .Field("farClip", &ShadowProjector::farClip);
}

}  // namespace crumple::platform
