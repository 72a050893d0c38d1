/*
 * Turns colliders into Bullet shapes. BuildShape picks the builder by the collider's type and puts
 * the result in the caller's ShapeStore, so the returned pointer lives only as long as that store.
 * Scale is built into the shape, while centre and rotation are left to ColliderPose, so the two
 * must be used together. KeyOf condenses the collider's settings into a value that can be compared
 * to notice a change.
 */
#include "platform/physics/bullet/ShapeFactory.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/bullet/BulletAccess.h"
#include "platform/scene/SceneObject.h"

namespace crumple::platform {

namespace {

constexpr float MinExtent = 1e-3f;      ///< (m) keeps degenerate shapes valid for Bullet
constexpr float DefaultMargin = 0.04f;  ///< Bullet's usual collision margin (m)
constexpr float HullMargin = 0.02f;

Vec3 Abs(Vec3 v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

btCollisionShape* BuildBox(const BoxCollider& box, ShapeStore& store) {
    // A mirrored object has negative scale, but half extents must be positive: size (2, 1, 4) at
    // scale (-1, 1, 0.5) gives (1, 0.5, 1).
    Vec3 half = Abs(Scale(box.size, box.GetTransform().LossyScale())) * 0.5f;
    half = {std::max(half.x, MinExtent), std::max(half.y, MinExtent), std::max(half.z, MinExtent)};
    auto* shape = store.Add(std::make_unique<btBoxShape>(ToBullet(half)));
    // A thin box keeps its size: the margin sits inside its faces.
    float smallest = std::min({half.x, half.y, half.z});
    // A half extent of 0.02 gets a margin of 0.01; from 0.08 up it is the full 0.04.
    shape->setMargin(std::min(DefaultMargin, smallest * 0.5f));
    return shape;
}

btCollisionShape* BuildSphere(const SphereCollider& sphere, ShapeStore& store) {
    return store.Add(std::make_unique<btSphereShape>(std::max(sphere.WorldRadius(), MinExtent)));
}

bool ValidTriangle(const MeshCollider& mesh, std::size_t i) {
    auto count = static_cast<int>(mesh.vertices.size());
    for (std::size_t k = i; k < i + 3; ++k) {
        if (mesh.triangles[k] < 0 || mesh.triangles[k] >= count)
            return false;
    }
    return true;
}

btCollisionShape* BuildHull(const MeshCollider& mesh, Vec3 scale, ShapeStore& store) {
    if (mesh.vertices.empty())
        return nullptr;
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds, which are worked out once after the last point.
    for (Vec3 v : mesh.vertices)
        hull->addPoint(ToBullet(Scale(v, scale)), false);
    hull->recalcLocalAabb();
    hull->setMargin(HullMargin);
    return store.Add(std::move(hull));
}

btCollisionShape* BuildTriangleMesh(const MeshCollider& mesh, Vec3 scale, ShapeStore& store) {
    auto triangles = std::make_unique<btTriangleMesh>();
    // Leftover indices that make no full triangle are skipped: with 8, only those at 0 and 3 are
    // read. Writing i + 2 also avoids the unsigned wrap of size() - 2 on a short list.
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        if (!ValidTriangle(mesh, i))
            continue;
        auto at = [&](std::size_t k) {
            return ToBullet(
                Scale(mesh.vertices[static_cast<std::size_t>(mesh.triangles[k])], scale));
        };
        triangles->addTriangle(at(i), at(i + 1), at(i + 2), true);
    }
    if (triangles->getNumTriangles() == 0)
        return nullptr;
    // The shape keeps a plain pointer to this data, so the store has to own both.
    btTriangleMesh* data = store.AddMesh(std::move(triangles));
    return store.Add(std::make_unique<btBvhTriangleMeshShape>(data, true));
}

btCollisionShape* BuildMesh(const MeshCollider& mesh, bool moving, ShapeStore& store) {
    Vec3 scale = mesh.GetTransform().LossyScale();
    // Bullet's BVH triangle mesh is meant for static objects only, so a moving body gets the hull.
    if (moving || mesh.convex)
        return BuildHull(mesh, scale, store);
    return BuildTriangleMesh(mesh, scale, store);
}

}  // namespace

ShapeKey KeyOf(const Collider& collider) {
    ShapeKey key;
    key.center = collider.center;
    key.scale = collider.GetTransform().LossyScale();
    key.trigger = collider.isTrigger;
    key.layer = collider.Object().Layer();
    switch (collider.Shape()) {
        case ColliderShape::Box: {
            const auto& box = static_cast<const BoxCollider&>(collider);
            // The kind keeps shapes with equal numbers apart: a box of size (1, 0, 0) and a sphere
            // of radius 1 have the same values.
            key.kind = 1;
            key.values = {box.size.x, box.size.y, box.size.z, 0};
            break;
        }
        case ColliderShape::Sphere:
            key.kind = 2;
            // The unscaled radius is enough, since the scale is in the key as well.
            key.values = {static_cast<const SphereCollider&>(collider).radius, 0, 0, 0};
            break;
        case ColliderShape::Mesh: {
            const auto& mesh = static_cast<const MeshCollider&>(collider);
            key.kind = 3;
            // Vertices and indices are not compared: an edit that keeps both counts shows only
            // through the mesh version.
            key.values = {static_cast<float>(mesh.MeshVersion()),
                          static_cast<float>(mesh.vertices.size()),
                          static_cast<float>(mesh.triangles.size()), mesh.convex ? 1.0f : 0.0f};
            break;
        }
    }
    return key;
}

btCollisionShape* BuildShape(const Collider& collider, bool moving, ShapeStore& store) {
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider))
        return BuildBox(*box, store);
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider))
        return BuildSphere(*sphere, store);
    if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider))
        return BuildMesh(*mesh, moving, store);
    return nullptr;
}

btTransform ColliderPose(const Collider& collider) {
    const Transform& t = collider.GetTransform();
    // btTransform has no scale, so none can be carried here.
    return btTransform(ToBullet(t.Rotation()), ToBullet(t.TransformPoint(collider.center)));
}

}  // namespace crumple::platform
