/*
 * Runs a car on Bullet's ray-cast wheels: a wheel is a ray from the chassis body, not a body of
 * its own. Build needs a chassis that already has its Bullet body, and AddWheel gives wheels their
 * indices in the order they are added. Command sets a wheel's inputs, Update then casts the rays
 * and pushes the chassis, and StateOf and GroundedWheels read what that Update left. Once
 * ChassisLost is true, calls that use the chassis, such as Update, must stop.
 */
#include "platform/physics/RaycastVehicle.h"

#include <cmath>
#include <numbers>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "platform/physics/bullet/BulletAccess.h"

namespace crumple::platform {

namespace {

/// Our axes: x right, y up, z forward.
constexpr int RightAxis = 0;
constexpr int UpAxis = 1;
constexpr int ForwardAxis = 2;

/// The closest hit of a wheel ray that the chassis could touch: not the chassis itself, not a
/// trigger, and only what the chassis's collision filter lets it meet.
class WheelRayCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    WheelRayCallback(const btVector3& from, const btVector3& to, const btCollisionObject& self,
                     int mask)
        : ClosestRayResultCallback(from, to), self_(self) {
        // The ray takes the chassis's collision group, so another object's mask can refuse it just
        // as it refuses the chassis. Without a broadphase proxy Bullet's default group stays.
        if (const btBroadphaseProxy* proxy = self.getBroadphaseHandle())
            m_collisionFilterGroup = proxy->m_collisionFilterGroup;
        m_collisionFilterMask = mask;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == &self_ || btGhostObject::upcast(object))
            return false;
        if (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)
            return false;
        // Bullet's test goes both ways. For a ray of group 2 and mask 5, an object of group 4 and
        // mask 2 passes, while one of group 4 and mask 1 does not.
        return ClosestRayResultCallback::needsCollision(proxy);
    }

private:
    const btCollisionObject& self_;
};

class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(btDynamicsWorld& world, const btRigidBody& chassis, int mask)
        : world_(world), chassis_(chassis), mask_(mask) {}

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        WheelRayCallback callback(from, to, chassis_, mask_);
        world_.rayTest(from, to, callback);
        if (!callback.hasHit())
            return nullptr;
        const btRigidBody* body = btRigidBody::upcast(callback.m_collisionObject);
        if (body && !body->hasContactResponse())
            return nullptr;
        result.m_hitPointInWorld = callback.m_hitPointWorld;
        result.m_hitNormalInWorld = callback.m_hitNormalWorld;
        result.m_hitNormalInWorld.normalize();
        // The fraction is of the whole ray, which Bullet makes as long as rest length plus radius.
        // With 0.3 m and 0.35 m, a hit at 0.8 lies 0.52 m along and leaves 0.17 m of suspension.
        result.m_distFraction = callback.m_closestHitFraction;
        // The vehicle only tests this pointer for null, so ground that is not a rigid body carries
        // a wheel too.
        return const_cast<btCollisionObject*>(callback.m_collisionObject);
    }

private:
    btDynamicsWorld& world_;
    const btRigidBody& chassis_;
    int mask_;
};

}  // namespace

/// The Bullet side: a btRaycastVehicle on the chassis body, told by the world when that body
/// goes.
class RaycastVehicle::Rig : public StepListener {
public:
    Rig(PhysicsWorld& world, btRigidBody& chassis, int rayMask)
        : world_(world),
          chassis_(&chassis),
          raycaster_(DynamicsWorldOf(world), chassis, rayMask),
          vehicle_(tuning_, chassis_, &raycaster_) {
        vehicle_.setCoordinateSystem(RightAxis, UpAxis, ForwardAxis);
        // A parked car must still feel its wheels and the other cars' pushes.
        chassis_->setActivationState(DISABLE_DEACTIVATION);
        AddStepListener(world, *this);
    }
    ~Rig() override {
        if (listening_)
            RemoveStepListener(world_, *this);
    }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    // vehicle_ keeps its own pointer to the chassis, which this cannot clear, so it must not be
    // updated afterwards.
    void BodyRemoved(btRigidBody& body) override {
        if (&body == chassis_)
            chassis_ = nullptr;
    }

    PhysicsWorld& world_;
    bool listening_ = true;
    btRigidBody* chassis_;  ///< null once the world deleted it
    // Must stay declared before vehicle_, as must tuning_: members are built in declaration order,
    // and vehicle_'s constructor takes both.
    WheelRaycaster raycaster_;
    btRaycastVehicle::btVehicleTuning tuning_;
    btRaycastVehicle vehicle_;
};

std::unique_ptr<RaycastVehicle> RaycastVehicle::Build(PhysicsWorld& world, Rigidbody& chassis,
                                                      int rayMask) {
    btRigidBody* body = BulletBodyOf(chassis);
    if (!body)
        return nullptr;
    return std::unique_ptr<RaycastVehicle>(
        new RaycastVehicle(std::make_unique<Rig>(world, *body, rayMask)));
}

RaycastVehicle::RaycastVehicle(std::unique_ptr<Rig> rig) : rig_(std::move(rig)) {}

RaycastVehicle::~RaycastVehicle() = default;

PhysicsWorld& RaycastVehicle::World() const {
    return rig_->world_;
}

bool RaycastVehicle::ChassisLost() const {
    return rig_->chassis_ == nullptr;
}

// From here on the destructor leaves world_ alone, so the vehicle may outlive its world.
void RaycastVehicle::Abandon() {
    rig_->listening_ = false;
}

void RaycastVehicle::AddWheel(Vec3 worldPosition, const WheelTuning& w) {
    btRigidBody& chassis = *rig_->chassis_;
    btVector3 world(worldPosition.x, worldPosition.y, worldPosition.z);
    // Bullet wants the wheel in the chassis's frame, measured from its centre of mass. For an
    // unrotated chassis at (10, 1, 5), a wheel at (11, 0.5, 6.5) becomes (1, -0.5, 1.5).
    btVector3 local = chassis.getCenterOfMassTransform().inverse() * world;
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = w.suspensionStiffness;
    tuning.m_suspensionCompression = w.dampingCompression;
    tuning.m_suspensionDamping = w.dampingRelaxation;
    tuning.m_maxSuspensionTravelCm = w.maxSuspensionTravel * 100;
    tuning.m_frictionSlip = w.frictionSlip;
    tuning.m_maxSuspensionForce = w.maxSuspensionForce;
    // The reference points into the wheel array, which the next addWheel may reallocate, so it is
    // used at once and not kept.
    btWheelInfo& info = rig_->vehicle_.addWheel(local, btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                w.suspensionRestLength, w.radius, tuning, w.steer);
    info.m_rollInfluence = w.rollInfluence;
}

int RaycastVehicle::WheelCount() const {
    return rig_->vehicle_.getNumWheels();
}

void RaycastVehicle::Command(int wheel, const WheelCommand& command) {
    // What applyEngineForce, setBrake and setSteeringValue write, set here: each of those is a
    // call into Bullet.
    btWheelInfo& info = rig_->vehicle_.m_wheelInfo[wheel];
    // The brake is an impulse per update, not a force, and Bullet applies it only while the
    // wheel's engine force is zero. The friction slip replaces the one given to AddWheel.
    info.m_engineForce = command.engineForce;
    info.m_brake = command.brakeImpulse;
    info.m_steering = command.steerRadians;
    info.m_frictionSlip = command.frictionSlip;
}

void RaycastVehicle::Update(float seconds) {
    btRigidBody& chassis = *rig_->chassis_;
    // The world may have rebuilt the body in place (same address): keep it awake regardless.
    if (chassis.getActivationState() != DISABLE_DEACTIVATION)
        chassis.setActivationState(DISABLE_DEACTIVATION);
    rig_->vehicle_.updateVehicle(seconds);
}

WheelState RaycastVehicle::StateOf(int wheel) const {
    // The wheel list itself: getWheelInfo is a call into Bullet for every read.
    const btWheelInfo& info = rig_->vehicle_.m_wheelInfo[wheel];
    constexpr float Degrees = 180.0f / std::numbers::pi_v<float>;
    WheelState state;
    state.grounded = info.m_raycastInfo.m_isInContact;
    state.suspensionLength = info.m_raycastInfo.m_suspensionLength;
    state.steerDegrees = info.m_steering * Degrees;
    state.spinRadians = info.m_rotation;
    // Bullet's value is 1 at full grip and falls as the tyre slides, so 0.25 there reads as a skid
    // of 0.75. A wheel in the air reports none.
    state.skid = state.grounded ? 1.0f - info.m_skidInfo : 0.0f;
    return state;
}

int RaycastVehicle::GroundedWheels() const {
    const btAlignedObjectArray<btWheelInfo>& wheels = rig_->vehicle_.m_wheelInfo;
    int n = 0;
    for (int i = 0; i < wheels.size(); ++i)
        n += wheels[i].m_raycastInfo.m_isInContact ? 1 : 0;
    return n;
}

Vec3 RaycastVehicle::Velocity() const {
    const btVector3& v = rig_->chassis_->getLinearVelocity();
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}

void RaycastVehicle::AddForce(Vec3 force) {
    rig_->chassis_->applyCentralForce(btVector3(force.x, force.y, force.z));
}

// Signed speed along the chassis's own z axis, negative in reverse. Facing world +x with velocity
// (12, 0, 3), it gives 12; the 3 is sideways slip.
float RaycastVehicle::ForwardSpeed() const {
    const btRigidBody& chassis = *rig_->chassis_;
    const btTransform& t = chassis.getCenterOfMassTransform();
    return t.getBasis().getColumn(ForwardAxis).dot(chassis.getLinearVelocity());
}

}  // namespace crumple::platform
