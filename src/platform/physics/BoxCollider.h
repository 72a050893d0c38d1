#pragma once

#include "platform/physics/Collider.h"

namespace crumple::platform {

/// A box centred on `center`, aligned with its object's axes.
class BoxCollider : public Collider {
public:
    Vec3 size = Vec3::One();  ///< edge lengths (m), scaled by the object's lossy scale

    /// The eight corners in world space.
    std::vector<Vec3> WorldCorners() const;
    void AppendWorldTriangles(std::vector<Vec3>& out) const override;
    ColliderShape Shape() const override { return ColliderShape::Box; }

    static void DescribeFields(FieldList<BoxCollider>& f);
};

}  // namespace crumple::platform
