#pragma once

// Internal to the vehicle package: only its .cpp files include this header.

#include <memory>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/Vec3.h"
#include "platform/vehicle/WheelCollider.h"

namespace crumple::platform {

/// A wheel as the rig builds it: the mount in world space at build time and the tuning.
struct WheelMount {
    Vec3 worldPosition;
    const WheelCollider* wheel = nullptr;
};

/// What one wheel is told in one step.
struct WheelCommand {
    float engineForce = 0;   ///< along the car's forward axis (N)
    float brakeImpulse = 0;  ///< largest rolling-resistance impulse this step (N s)
    float steerRadians = 0;  ///< positive to the right
    float frictionSlip = 1;  ///< grip right now
};

/// The Bullet side of one car: a btRaycastVehicle on the car's chassis body with a wheel
/// raycaster that ignores the chassis itself and triggers. The controller updates it once per
/// physics step itself (it is not added to the world as an action), so that a chassis rebuilt by
/// the physics world is never touched after it is gone.
class VehicleRig {
public:
    /// `rayMask`: the layer bits the chassis collides with; the wheels touch only those.
    VehicleRig(btDynamicsWorld& world, btRigidBody& chassis, int rayMask);
    ~VehicleRig();
    VehicleRig(const VehicleRig&) = delete;
    VehicleRig& operator=(const VehicleRig&) = delete;

    btRigidBody* Chassis() const { return chassis_; }
    btDynamicsWorld* World() const { return world_; }

    /// Adds a wheel; the chassis must be at the pose the mount was measured in.
    void AddWheel(const WheelMount& mount);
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

private:
    class Raycaster;

    btDynamicsWorld* world_;
    btRigidBody* chassis_;
    std::unique_ptr<Raycaster> raycaster_;
    btRaycastVehicle::btVehicleTuning tuning_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
};

}  // namespace crumple::platform
