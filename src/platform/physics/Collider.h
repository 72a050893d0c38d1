#pragma once

#include <vector>

#include "platform/core/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::platform {

class Rigidbody;

/// The kinds of collider, so that the world tells them apart without a cast each step.
enum class ColliderShape { Box, Sphere, Mesh };

/// The base of every collider. It may sit on any object of a body's hierarchy; all colliders
/// under one Rigidbody form that one body. Without a Rigidbody above it, it is static geometry.
class Collider : public Component {
public:
    bool isTrigger = false;      ///< reports entering colliders and never pushes
    Vec3 center = Vec3::Zero();  ///< offset in the object's local space (m, scaled with it)

    /// The nearest Rigidbody on this object or a parent; null for static geometry.
    Rigidbody* AttachedRigidbody() const;
    /// Appends this collider's surface in world space, three vertices per triangle, faces wound
    /// counter-clockwise seen from outside (static geometry for the navigation mesh).
    virtual void AppendWorldTriangles(std::vector<Vec3>& out) const = 0;
    virtual ColliderShape Shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Tells the scene's physics world that this collider's shape must be rebuilt.
    void MarkShapeChanged();
};

/// The fields every collider shows to data files.
template <class T>
void DescribeColliderFields(FieldList<T>& f) {
    f.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}

}  // namespace crumple::platform
