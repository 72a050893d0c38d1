#pragma once

#include "platform/physics/RaycastVehicle.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::platform {

/// One wheel of a car, on a child object of the car's root (e.g. "Wheels/FL"). The object's
/// position relative to the car is the suspension mount; the car's controller reads these fields
/// when it builds its vehicle, so later changes take effect on the next rebuild.
class WheelCollider : public Component {
public:
    float radius = 0.36f;               ///< (m)
    float suspensionRestLength = 0.3f;  ///< mount to wheel centre with no load (m)
    float suspensionStiffness = 24;     ///< spring rate per kg of car (N/m per kg)
    float dampingCompression = 3.2f;    ///< per kg of car
    float dampingRelaxation = 4.2f;     ///< per kg of car
    float maxSuspensionTravel = 0.25f;  ///< (m)
    float maxSuspensionForce = 60000;   ///< (N)
    float frictionSlip = 1.6f;          ///< tyre grip: friction force per unit of load
    float rollInfluence = 0.1f;         ///< 1 real body roll, 0 none; low keeps cars upright
    bool steer = false;                 ///< turns with the steering (front wheels)
    bool motor = false;                 ///< driven by the engine (rear wheels)
    bool handbrake = false;             ///< locked by the handbrake (rear wheels)

    /// The fields the raycast vehicle reads.
    WheelTuning Tuning() const;
    /// What the wheel did in the last physics step.
    const WheelState& State() const { return state_; }
    /// Written by the car's controller after each physics step.
    void Report(const WheelState& state) { state_ = state; }

    static void DescribeFields(FieldList<WheelCollider>& fields);

private:
    WheelState state_;
};

}  // namespace crumple::platform
