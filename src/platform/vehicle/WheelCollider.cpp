#include "platform/vehicle/WheelCollider.h"

namespace crumple::platform {

void WheelCollider::DescribeFields(FieldList<WheelCollider>& fields) {
    fields.Field("radius", &WheelCollider::radius)
        .Range(0.01, 100)
        .Field("suspensionRestLength", &WheelCollider::suspensionRestLength)
        .Range(0, 100)
        .Field("suspensionStiffness", &WheelCollider::suspensionStiffness)
        .Field("dampingCompression", &WheelCollider::dampingCompression)
        .Field("dampingRelaxation", &WheelCollider::dampingRelaxation)
        .Field("maxSuspensionTravel", &WheelCollider::maxSuspensionTravel)
        .Field("maxSuspensionForce", &WheelCollider::maxSuspensionForce)
        .Field("frictionSlip", &WheelCollider::frictionSlip)
        .Field("rollInfluence", &WheelCollider::rollInfluence)
        .Field("steer", &WheelCollider::steer)
        .Field("motor", &WheelCollider::motor)
        .Field("handbrake", &WheelCollider::handbrake);
}

}  // namespace crumple::platform
