#pragma once

// Internal to the physics module: builds Bullet shapes from colliders.

#include <array>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/core/Vec3.h"

namespace crumple::platform {

class Collider;

/// What a collider's built shape depends on; a different key means the shape must be rebuilt.
struct ShapeKey {
    int kind = 0;
    std::array<float, 4> values{};
    Vec3 center;
    Vec3 scale;
    bool trigger = false;
    int layer = 0;
    bool operator==(const ShapeKey&) const = default;
};

ShapeKey KeyOf(const Collider& collider);

/// Owns the shapes (and mesh data) of one Bullet object.
class ShapeStore {
public:
    template <class T>
    T* Add(std::unique_ptr<T> shape) {
        T* raw = shape.get();
        shapes_.push_back(std::move(shape));
        return raw;
    }
    btTriangleMesh* AddMesh(std::unique_ptr<btTriangleMesh> mesh) {
        btTriangleMesh* raw = mesh.get();
        meshes_.push_back(std::move(mesh));
        return raw;
    }

private:
    // Shapes refer to meshes, so they go first.
    std::vector<std::unique_ptr<btTriangleMesh>> meshes_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
};

/// The collider's shape, scaled, in the frame given by ColliderPose; null for a mesh with no
/// usable triangles. On a moving body meshes are convex hulls.
btCollisionShape* BuildShape(const Collider& collider, bool moving, ShapeStore& store);
/// The world pose of the collider's shape: its object's rotation at its centre.
btTransform ColliderPose(const Collider& collider);

}  // namespace crumple::platform
