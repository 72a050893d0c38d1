/*
 * Exposes the projector reference to the field system under its own name.
 */
#include "platform/vehicle/Shadow.h"

#include "platform/scene/FieldCodec.h"

namespace crumple::platform {

void Shadow::DescribeFields(FieldList<Shadow>& f) {
    f.Field("projShadow", &Shadow::projShadow);
}

}  // namespace crumple::platform
