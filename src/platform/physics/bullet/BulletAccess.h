#pragma once

// Internal to the physics module: for its .cpp files that drive Bullet. Never include it from a
// header outside bullet/.

#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/BulletScene.h"

namespace crumple::platform {

/// Told around each world step; register with AddStepListener, unregister before it dies.
class StepListener {
public:
    virtual ~StepListener() = default;
    /// After transforms were synced to bodies, just before stepSimulation (s).
    virtual void BeforeStep(float seconds) { (void)seconds; }
    /// Just after stepSimulation, before poses are written to transforms and reports are sent.
    virtual void AfterStep(float seconds) { (void)seconds; }
    /// Just before a body leaves the world and is deleted (its Rigidbody was disabled, or its
    /// colliders changed and it is rebuilt): drop every action or constraint that uses it.
    virtual void BodyRemoved(btRigidBody& body) { (void)body; }
};

/// The Bullet side of a world.
BulletScene& BulletSceneOf(const PhysicsWorld& world);
/// The scene's Bullet world. Bodies are current once a step or query ran; call BulletBodyOf
/// first when the bodies may have changed.
btDiscreteDynamicsWorld& DynamicsWorldOf(PhysicsWorld& world);
/// The body of a Rigidbody, built at once when it was not yet; null when the Rigidbody is not
/// live or its scene has no world. Its world transform is the object's pose moved by
/// `centerOfMass` (unscaled, in the object's rotated frame); its shape is a btCompoundShape.
btRigidBody* BulletBodyOf(Rigidbody& body);
void AddStepListener(PhysicsWorld& world, StepListener& listener);
void RemoveStepListener(PhysicsWorld& world, StepListener& listener);
/// The collider of a Bullet object (and, for a body's compound shape, of child `childIndex`);
/// null for objects the world did not make.
Collider* ColliderOf(const btCollisionObject& object, int childIndex = 0);

/// Conversions between the engine's and Bullet's maths (same axes).
inline btVector3 ToBullet(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBullet(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion ToBullet(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBullet(const btQuaternion& q) {
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
            static_cast<float>(q.w())};
}

}  // namespace crumple::platform
