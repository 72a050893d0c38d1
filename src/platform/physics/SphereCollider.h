#pragma once

#include "platform/physics/Collider.h"

namespace crumple::platform {

/// A sphere around `center`. The radius may change at run time; the body follows at the next
/// step or query.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;  ///< (m), scaled by the largest axis of the object's lossy scale

    /// The radius in world space (m).
    float WorldRadius() const;
    void AppendWorldTriangles(std::vector<Vec3>& out) const override;
    ColliderShape Shape() const override { return ColliderShape::Sphere; }

    static void DescribeFields(FieldList<SphereCollider>& f);
};

}  // namespace crumple::platform
