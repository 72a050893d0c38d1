/*
 * Runs one car as a Bullet raycast vehicle, in which wheels are rays and not bodies. After
 * construction, AddWheel turns each mount into a wheel, and wheels are then addressed by index in
 * the order they were added. In a step, Command stores the inputs of a wheel, Update casts the
 * rays and applies the impulses, and StateOf and GroundedWheels read what that left behind. The
 * world and the chassis are borrowed and must stay alive while the rig uses them; the raycaster
 * and the vehicle are owned.
 */
#include "platform/vehicle/bullet/VehicleRig.h"

#include <cmath>
#include <numbers>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

namespace crumple::platform {

namespace {

/// Our axes: x right, y up, z forward.
constexpr int RightAxis = 0;
constexpr int UpAxis = 1;
// Also selects the basis column in ForwardSpeed, so both uses must agree on which axis is forward.
constexpr int ForwardAxis = 2;

/// The closest hit of a wheel ray that the chassis could touch: not the chassis itself, not a
/// trigger, and only what the chassis's collision filter lets it meet.
class WheelRayCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    WheelRayCallback(const btVector3& from, const btVector3& to, const btCollisionObject& self,
                     int mask)
        : ClosestRayResultCallback(from, to), self_(self) {
        // The group is what other objects test with their own masks. A chassis without a
        // broadphase proxy leaves Bullet's default group in place.
        if (const btBroadphaseProxy* proxy = self.getBroadphaseHandle())
            m_collisionFilterGroup = proxy->m_collisionFilterGroup;
        m_collisionFilterMask = mask;
    }

    // Bullet asks this before testing an object's shape, so a rejected object can't become the
    // closest hit and hide the ground behind it. Filtering after the ray test would lose that
    // ground.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == &self_ || btGhostObject::upcast(object))
            return false;
        if (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)
            return false;
        // The base test needs agreement both ways: the object's group in our mask, and our group
        // in the object's mask.
        return ClosestRayResultCallback::needsCollision(proxy);
    }

private:
    const btCollisionObject& self_;
};

}  // namespace

class VehicleRig::Raycaster : public btVehicleRaycaster {
public:
    Raycaster(btDynamicsWorld& world, const btRigidBody& chassis, int mask)
        : world_(world), chassis_(chassis), mask_(mask) {}

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        WheelRayCallback callback(from, to, chassis_, mask_);
        world_.rayTest(from, to, callback);
        // Null tells the vehicle that the wheel is in the air, and Bullet then puts its suspension
        // at rest length.
        if (!callback.hasHit())
            return nullptr;
        const btRigidBody* body = btRigidBody::upcast(callback.m_collisionObject);
        if (body && !body->hasContactResponse())
            return nullptr;
        result.m_hitPointInWorld = callback.m_hitPointWorld;
        result.m_hitNormalInWorld = callback.m_hitNormalWorld;
        result.m_hitNormalInWorld.normalize();
        // Bullet multiplies this fraction by rest length plus radius, then subtracts the radius to
        // get the suspension length. With 0.3 and 0.36 the ray is 0.66 long, so a hit at 0.9 gives
        // 0.594 - 0.36 = 0.234.
        result.m_distFraction = callback.m_closestHitFraction;
        return const_cast<btCollisionObject*>(callback.m_collisionObject);
    }

private:
    btDynamicsWorld& world_;
    const btRigidBody& chassis_;
    int mask_;
};

VehicleRig::VehicleRig(btDynamicsWorld& world, btRigidBody& chassis, int rayMask)
    : world_(&world),
      chassis_(&chassis),
      raycaster_(std::make_unique<Raycaster>(world, chassis, rayMask)) {
    // The vehicle keeps a plain pointer to the raycaster, so the raycaster is made first. Its
    // member is also declared first, so it is destroyed after the vehicle.
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning_, chassis_, raycaster_.get());
    vehicle_->setCoordinateSystem(RightAxis, UpAxis, ForwardAxis);
    // A parked car must still feel its wheels and the other cars' pushes.
    chassis_->setActivationState(DISABLE_DEACTIVATION);
}

// Defined here because unique_ptr needs the complete Raycaster type to delete it.
VehicleRig::~VehicleRig() = default;

void VehicleRig::AddWheel(const WheelMount& mount) {
    const WheelCollider& w = *mount.wheel;
    btVector3 world(mount.worldPosition.x, mount.worldPosition.y, mount.worldPosition.z);
    // Bullet keeps the mount in chassis space. With an unrotated chassis at (10, 1, 0), a mount at
    // (11, 1, 2) becomes (1, 0, 2).
    btVector3 local = chassis_->getCenterOfMassTransform().inverse() * world;
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = w.suspensionStiffness;
    tuning.m_suspensionCompression = w.dampingCompression;
    tuning.m_suspensionDamping = w.dampingRelaxation;
    // Bullet takes this one in centimetres: 0.25 m becomes 25.
    tuning.m_maxSuspensionTravelCm = w.maxSuspensionTravel * 100;
    tuning.m_frictionSlip = w.frictionSlip;
    tuning.m_maxSuspensionForce = w.maxSuspensionForce;
    // Both vectors are in chassis space: the suspension extends down and the axle lies along x.
    // The last argument marks a front wheel; the steering angle itself comes through Command.
    btWheelInfo& info = vehicle_->addWheel(local, btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                           w.suspensionRestLength, w.radius, tuning, w.steer);
    // The tuning struct has no roll influence, so it is set on the finished wheel.
    info.m_rollInfluence = w.rollInfluence;
}

int VehicleRig::WheelCount() const {
    return vehicle_->getNumWheels();
}

// Call before Update with an index below WheelCount. The values stay in the wheel until the next
// Command, so a wheel left out of a step keeps its last force, brake and angle. The friction
// replaces the one AddWheel took from the collider.
void VehicleRig::Command(int wheel, const WheelCommand& command) {
    vehicle_->applyEngineForce(command.engineForce, wheel);
    vehicle_->setBrake(command.brakeImpulse, wheel);
    vehicle_->setSteeringValue(command.steerRadians, wheel);
    vehicle_->getWheelInfo(wheel).m_frictionSlip = command.frictionSlip;
}

void VehicleRig::Update(float seconds) {
    // The world may have rebuilt the body in place (same address): keep it awake regardless.
    if (chassis_->getActivationState() != DISABLE_DEACTIVATION)
        chassis_->setActivationState(DISABLE_DEACTIVATION);
    vehicle_->updateVehicle(seconds);
}

WheelState VehicleRig::StateOf(int wheel) const {
    const btWheelInfo& info = vehicle_->getWheelInfo(wheel);
    constexpr float Degrees = 180.0f / std::numbers::pi_v<float>;
    WheelState state;
    state.grounded = info.m_raycastInfo.m_isInContact;
    state.suspensionLength = info.m_raycastInfo.m_suspensionLength;
    state.steerDegrees = info.m_steering * Degrees;
    // Bullet's angle keeps growing, so whole turns are dropped while the sign stays: 370 becomes
    // 10 and -370 becomes -10.
    state.spinDegrees = std::fmod(info.m_rotation * Degrees, 360.0f);
    // Bullet's value is 1 at full grip and falls as the tyre slides, so 0.7 is reported as a skid
    // of 0.3. A wheel in the air reports none.
    state.skid = state.grounded ? 1.0f - info.m_skidInfo : 0.0f;
    return state;
}

int VehicleRig::GroundedWheels() const {
    int n = 0;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i)
        n += vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
    return n;
}

Vec3 VehicleRig::Velocity() const {
    const btVector3& v = chassis_->getLinearVelocity();
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}

// Bullet adds forces up and clears them once the world has stepped, so a lasting force must be
// applied again for each step.
void VehicleRig::AddForce(Vec3 force) {
    chassis_->applyCentralForce(btVector3(force.x, force.y, force.z));
}

// Projects the velocity on the chassis's forward axis in world space, so reversing gives a
// negative speed and pure sideways sliding gives zero.
float VehicleRig::ForwardSpeed() const {
    const btTransform& t = chassis_->getCenterOfMassTransform();
    return t.getBasis().getColumn(ForwardAxis).dot(chassis_->getLinearVelocity());
}

}  // namespace crumple::platform
