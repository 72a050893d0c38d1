/*
 * Gives game code one interface to a rigid body, whether or not its Bullet body exists at the
 * moment. With a body, reads and writes go straight to Bullet; without one, velocities are kept in
 * the two pending fields and read back from there. Changes that alter how the body must be set up,
 * such as enabling or turning kinematic, only mark the physics world dirty. A scene may have no
 * physics world, so that lookup is checked each time.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/BulletAccess.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"

namespace crumple::platform {

namespace {

// The lookup wants a non-const Rigidbody; the cast lets the const getters share it. Null means
// there is no Bullet body.
btRigidBody* BodyOf(const Rigidbody& rigidbody) {
    return BulletBodyOf(const_cast<Rigidbody&>(rigidbody));
}

/// The body's inertia in world space applied to a vector (N m from rad/s²).
btVector3 InertiaTimes(const btRigidBody& body, const btVector3& v) {
    const btMatrix3x3& inverse = body.getInvInertiaTensorWorld();
    if (btFabs(inverse.determinant()) < SIMD_EPSILON)
        return btVector3(0, 0, 0);
    return inverse.inverse() * v;
}

}  // namespace

Vec3 Rigidbody::Velocity() const {
    if (btRigidBody* body = BodyOf(*this))
        return FromBullet(body->getLinearVelocity());
    return pendingVelocity_;
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    if (btRigidBody* body = BodyOf(*this)) {
        body->setLinearVelocity(ToBullet(velocity));
        // Setting a velocity does not wake a sleeping body in Bullet; without this it would stay
        // where it is.
        body->activate(true);
    } else {
        pendingVelocity_ = velocity;
    }
}

Vec3 Rigidbody::AngularVelocity() const {
    if (btRigidBody* body = BodyOf(*this))
        return FromBullet(body->getAngularVelocity());
    return pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
    if (btRigidBody* body = BodyOf(*this)) {
        body->setAngularVelocity(ToBullet(velocity));
        body->activate(true);
    } else {
        pendingAngularVelocity_ = velocity;
    }
}

Vec3 Rigidbody::PointVelocity(Vec3 worldPoint) const {
    btRigidBody* body = BodyOf(*this);
    // Same sum as Bullet's: linear velocity plus spin crossed with the offset from the centre of
    // mass. Velocity (0, 0, 10), spin (0, 2, 0) and offset (0, 0, 1.5) give (3, 0, 10).
    if (!body)
        return pendingVelocity_ + Cross(pendingAngularVelocity_, worldPoint - WorldCenterOfMass());
    btVector3 offset = ToBullet(worldPoint) - body->getCenterOfMassPosition();
    return FromBullet(body->getVelocityInLocalPoint(offset));
}

Vec3 Rigidbody::WorldCenterOfMass() const {
    if (btRigidBody* body = BodyOf(*this))
        return FromBullet(body->getCenterOfMassPosition());
    return GetTransform().Position() + GetTransform().Rotation() * centerOfMass;
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* body = BodyOf(*this);
    return body && !body->isActive();
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    btRigidBody* body = BodyOf(*this);
    if (!body) {
        // Only the modes that change velocity at once can act without a body: an impulse of 600 N
        // s on 1200 kg adds 0.5 m/s. Force and Acceleration need a step to act over and are
        // dropped. The mass test avoids dividing by zero.
        if (mode == ForceMode::Impulse && mass > 0)
            pendingVelocity_ += force / mass;
        else if (mode == ForceMode::VelocityChange)
            pendingVelocity_ += force;
        return;
    }
    if (isKinematic)
        return;
    btVector3 f = ToBullet(force);
    switch (mode) {
        case ForceMode::Force:
            body->applyCentralForce(f);
            break;
        case ForceMode::Impulse:
            body->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body->setLinearVelocity(body->getLinearVelocity() + f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass again, so 3 m/s² on 1200 kg goes in as 3600 N.
            body->applyCentralForce(f * body->getMass());
            break;
    }
    body->activate(true);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    btRigidBody* body = BodyOf(*this);
    if (!body || isKinematic) {
        // Without a body the point is ignored and no spin is stored; for a kinematic one that has
        // a body, AddForce returns without doing anything.
        AddForce(force, mode);
        return;
    }
    btVector3 f = ToBullet(force);
    btVector3 offset = ToBullet(worldPoint) - body->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            body->applyForce(f, offset);
            break;
        case ForceMode::Impulse:
            body->applyImpulse(f, offset);
            break;
        case ForceMode::VelocityChange:
            // Scaling by mass gives the centre of mass exactly this change in velocity; the offset
            // adds spin on top.
            body->applyImpulse(f * body->getMass(), offset);
            break;
        case ForceMode::Acceleration:
            body->applyForce(f * body->getMass(), offset);
            break;
    }
    body->activate(true);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    btRigidBody* body = BodyOf(*this);
    // Unlike AddForce, this stores nothing while there is no body; a spin wanted by then has to go
    // through SetAngularVelocity.
    if (!body || isKinematic)
        return;
    btVector3 t = ToBullet(torque);
    switch (mode) {
        case ForceMode::Force:
            body->applyTorque(t);
            break;
        case ForceMode::Impulse:
            body->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            // setAngularVelocity ignores the angular factor, so it is applied by hand: an axis
            // with factor 0 gains no spin.
            body->setAngularVelocity(body->getAngularVelocity() + t * body->getAngularFactor());
            break;
        case ForceMode::Acceleration:
            body->applyTorque(InertiaTimes(*body, t));
            break;
    }
    body->activate(true);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == isKinematic)
        return;
    isKinematic = kinematic;
    if (PhysicsWorld* world = PhysicsWorld::Of(GetScene()))
        world->MarkDirty();
}

void Rigidbody::SetMass(float kg) {
    mass = kg;
    // The world picks up the new mass before its next step; set it now for reads in between.
    if (btRigidBody* body = BodyOf(*this); body && !isKinematic && kg > 0) {
        btVector3 inertia(0, 0, 0);
        body->getCollisionShape()->calculateLocalInertia(kg, inertia);
        // Zero mass would turn the body static, hence the test above. This call stores only the
        // local inertia; updateInertiaTensor then brings the world-space one up to date.
        body->setMassProps(kg, inertia);
        body->updateInertiaTensor();
    }
}

void Rigidbody::Teleport(Vec3 position, Quat rotation, bool stop) {
    // Has to come before PlaceBody, which is handed no pose of its own.
    GetTransform().SetPositionAndRotation(position, rotation);
    if (stop) {
        SetVelocity(Vec3::Zero());
        SetAngularVelocity(Vec3::Zero());
    }
    if (PhysicsWorld* world = PhysicsWorld::Of(GetScene()))
        BulletSceneOf(*world).PlaceBody(*this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Of(GetScene()))
        world->MarkDirty();
}

void Rigidbody::OnDisable() {
    // A velocity stored while there was no body must not come back at the next enable.
    pendingVelocity_ = Vec3::Zero();
    pendingAngularVelocity_ = Vec3::Zero();
    if (PhysicsWorld* world = PhysicsWorld::Of(GetScene()))
        world->MarkDirty();
}

// The limits bind only values that come through this list; SetMass writes the field directly.
void Rigidbody::DescribeFields(FieldList<Rigidbody>& f) {
    // A mass of zero or less would make Bullet treat the body as static or divide by it; one of
    // the order of 1e30 kg overflows its impulses.
    f.Field("mass", &Rigidbody::mass)
        .Above(0)
        .Max(1e6)
        .Field("drag", &Rigidbody::drag)
        .Min(0)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Min(0)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("freezeRotation", &Rigidbody::freezeRotation)
        .Field("centerOfMass", &Rigidbody::centerOfMass);
}

}  // namespace crumple::platform
