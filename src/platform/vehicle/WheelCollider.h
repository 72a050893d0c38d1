#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::platform {

/// What a wheel did in the last physics step, for wheel visuals, skid marks and sounds.
struct WheelState {
    bool grounded = false;
    float suspensionLength = 0;  ///< from the mount to the wheel centre (m)
    float steerDegrees = 0;      ///< positive to the right
    float spinDegrees = 0;       ///< rolling angle about the axle, accumulates
    float skid = 0;              ///< 0 rolling, 1 sliding fully
};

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

    /// What the wheel did in the last physics step.
    const WheelState& State() const { return state_; }
    /// Written by the car's controller after each physics step.
    void Report(const WheelState& state) { state_ = state; }

    static void DescribeFields(FieldList<WheelCollider>& fields);

private:
    WheelState state_;
};

}  // namespace crumple::platform
