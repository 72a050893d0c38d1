#include "combat/Car1.h"

#include "combat/DeformableMesh.h"
#include "platform/scene/FieldCodec.h"

namespace crumple::combat {

void Car1::DescribeFields(platform::FieldList<Car1>& fields) {
    fields.Field("CarHullDeformable", &Car1::CarHullDeformable);
}

}  // namespace crumple::combat
