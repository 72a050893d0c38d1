/*
 * Carries a wheel's fields to their two uses: Tuning copies them into the struct for the raycast
 * vehicle, and DescribeFields binds them to their data names and limits. A new field that is both
 * set from data and read by the vehicle has to be entered in both.
 */
#include "platform/vehicle/WheelCollider.h"

#include "platform/scene/FieldCodec.h"

namespace crumple::platform {

// Returns a separate copy, so changing a field afterwards does not alter a tuning already handed
// out. The motor and handbrake flags are not part of it.
WheelTuning WheelCollider::Tuning() const {
    WheelTuning t;
    t.radius = radius;
    t.suspensionRestLength = suspensionRestLength;
    t.suspensionStiffness = suspensionStiffness;
    t.dampingCompression = dampingCompression;
    t.dampingRelaxation = dampingRelaxation;
    t.maxSuspensionTravel = maxSuspensionTravel;
    t.maxSuspensionForce = maxSuspensionForce;
    t.frictionSlip = frictionSlip;
    t.rollInfluence = rollInfluence;
    t.steer = steer;
    return t;
}

void WheelCollider::DescribeFields(FieldList<WheelCollider>& fields) {
    // Each Range limits the field named just before it, so keep the pair together when moving
    // lines. The radius starts at 0.01, which rules out a wheel of no size.
    fields.Field("radius", &WheelCollider::radius)
        .Range(0.01, 100)
        .Field("suspensionRestLength", &WheelCollider::suspensionRestLength)
        .Range(0, 100)
        .Field("suspensionStiffness", &WheelCollider::suspensionStiffness)
        .Range(0, 1e4)
        .Field("dampingCompression", &WheelCollider::dampingCompression)
        .Range(0, 1e4)
        .Field("dampingRelaxation", &WheelCollider::dampingRelaxation)
        .Range(0, 1e4)
        .Field("maxSuspensionTravel", &WheelCollider::maxSuspensionTravel)
        .Range(0, 100)
        .Field("maxSuspensionForce", &WheelCollider::maxSuspensionForce)
        .Range(0, 1e7)
        .Field("frictionSlip", &WheelCollider::frictionSlip)
        .Range(0, 100)
        .Field("rollInfluence", &WheelCollider::rollInfluence)
        .Range(0, 1)
        .Field("steer", &WheelCollider::steer)
        .Field("motor", &WheelCollider::motor)
        .Field("handbrake", &WheelCollider::handbrake);
}

}  // namespace crumple::platform
