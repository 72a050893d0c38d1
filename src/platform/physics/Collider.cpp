/*
 * Links colliders to their body and to the physics world: switching one on or off marks the world
 * dirty.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"

namespace crumple::platform {

Rigidbody* Collider::AttachedRigidbody() const {
    return Object().GetComponentInParent<Rigidbody>();
}

void Collider::OnEnable() {
    MarkShapeChanged();
}

void Collider::OnDisable() {
    MarkShapeChanged();
}

void Collider::MarkShapeChanged() {
    // A scene without a physics world has nothing to rebuild, so the call does nothing.
    if (PhysicsWorld* world = PhysicsWorld::Of(GetScene()))
        world->MarkDirty();
}

}  // namespace crumple::platform
