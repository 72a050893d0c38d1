#pragma once

#include <cmath>
#include <memory>
#include <numbers>

#include "platform/core/Vec3.h"

namespace crumple::platform {

class PhysicsWorld;
class Rigidbody;

/// One wheel's suspension and tyre, read when the wheel is added.
struct WheelTuning {
    float radius = 0.36f;               ///< (m)
    float suspensionRestLength = 0.3f;  ///< mount to wheel centre with no load (m)
    float suspensionStiffness = 24;     ///< per kg of car (N/m per kg)
    float dampingCompression = 3.2f;    ///< per kg of car
    float dampingRelaxation = 4.2f;     ///< per kg of car
    float maxSuspensionTravel = 0.25f;  ///< (m)
    float maxSuspensionForce = 60000;   ///< (N)
    float frictionSlip = 1.6f;          ///< friction force per unit of load
    float rollInfluence = 0.1f;         ///< 1 real body roll, 0 none
    bool steer = false;                 ///< a front wheel, turned by the steering
};

/// What one wheel is told in one step.
struct WheelCommand {
    float engineForce = 0;   ///< along the car's forward axis (N)
    float brakeImpulse = 0;  ///< largest rolling-resistance impulse this step (N s)
    float steerRadians = 0;  ///< positive to the right
    float frictionSlip = 1;  ///< grip right now
};

/// What a wheel did in the last physics step, for wheel visuals, skid marks and sounds.
struct WheelState {
    bool grounded = false;
    float suspensionLength = 0;  ///< from the mount to the wheel centre (m)
    float steerDegrees = 0;      ///< positive to the right
    float spinRadians = 0;       ///< rolling angle about the axle, accumulates
    float skid = 0;              ///< 0 rolling, 1 sliding fully

    /// The rolling angle in degrees, within one turn either way of 0. Worked out when read: only
    /// a drawn wheel needs it, and it costs a division each step per wheel.
    float SpinDegrees() const {
        return std::fmod(spinRadians * (180.0f / std::numbers::pi_v<float>), 360.0f);
    }
};

/// A raycast vehicle on a Rigidbody's body: wheel rays that ignore the chassis itself and
/// triggers, and touch only what the chassis collides with. Its owner updates it once per physics
/// step (it is no action of the world), so that a chassis the world rebuilt is never touched
/// after it is gone: check ChassisLost first.
class RaycastVehicle {
public:
    /// Null when the body has no live body in `world`. `rayMask`: the layer bits the chassis
    /// collides with.
    static std::unique_ptr<RaycastVehicle> Build(PhysicsWorld& world, Rigidbody& chassis,
                                                 int rayMask);
    /// Stops listening to the world, unless Abandon was called.
    ~RaycastVehicle();
    RaycastVehicle(const RaycastVehicle&) = delete;
    RaycastVehicle& operator=(const RaycastVehicle&) = delete;

    PhysicsWorld& World() const;
    /// The world deleted the chassis's body (it was disabled or rebuilt): build anew, and call
    /// nothing else on this one.
    bool ChassisLost() const;
    /// For a world that is already gone with its scene: the vehicle will not tell it it leaves.
    void Abandon();

    /// Adds a wheel mounted at a world point; the chassis must be at the pose it was measured in.
    void AddWheel(Vec3 worldPosition, const WheelTuning& tuning);
    int WheelCount() const;
    void Command(int wheel, const WheelCommand& command);
    /// Casts the wheel rays and applies suspension, drive and friction impulses for `seconds`.
    void Update(float seconds);
    WheelState StateOf(int wheel) const;
    int GroundedWheels() const;
    /// The car's velocity along its forward axis (m/s).
    float ForwardSpeed() const;
    /// The chassis's velocity (world, m/s), read without a search through the world's bodies.
    Vec3 Velocity() const;
    /// A force on the chassis's centre of mass for the next step (world, N).
    void AddForce(Vec3 force);

    class Rig;

private:
    explicit RaycastVehicle(std::unique_ptr<Rig> rig);

    std::unique_ptr<Rig> rig_;
};

}  // namespace crumple::platform
