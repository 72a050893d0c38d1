/*
 * Works out the solid, static geometry of a scene from its data alone, to measure how far a point
 * is above what lies below it. The constructor walks the object tree once, composing world poses,
 * and AddCollider turns the colliders that count into world-space triangles and balls. DropBelow
 * then searches only those lists, so later changes to the data are not seen. Positions are keyed
 * by object address, so WorldPosition needs the very objects that were walked.
 */
#include "platform/physics/SceneDataGeometry.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/CheckContext.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneData.h"

namespace crumple::platform {

namespace {

// Tells a component's type from the registry's prototype, since the data holds only JSON fields.
// Derived types match too, so a box passes as a Collider. Use the result as yes or no: the
// prototype does not carry this component's values.
template <class T>
const T* As(const ComponentData& component) {
    return dynamic_cast<const T*>(component.type->prototype.get());
}

/// Where a ray from `origin` straight down meets the triangle, or nothing; both faces count.
std::optional<float> DownHit(Vec3 origin, Vec3 a, Vec3 b, Vec3 c) {
    // Möller and Trumbore's test with the direction fixed to (0, -1, 0).
    const Vec3 down{0, -1, 0};
    Vec3 e1 = b - a, e2 = c - a;
    Vec3 p = Cross(down, e2);
    float det = Dot(e1, p);
    // A triangle seen edge-on, or shrunk to a line or a point by a zero scale, holds nothing up.
    if (std::abs(det) < 1e-12f)
        return std::nullopt;
    Vec3 s = origin - a;
    // u and v are the weights of b and c at the hit. From (0.25, 2, 0.25) over the triangle (0, 0,
    // 0), (1, 0, 0), (0, 0, 1), det is -1, u and v are 0.25 and t is 2, the drop itself because
    // down has length 1.
    float u = Dot(s, p) / det;
    if (u < 0 || u > 1)
        return std::nullopt;
    Vec3 q = Cross(s, e1);
    float v = Dot(down, q) / det;
    if (v < 0 || u + v > 1)
        return std::nullopt;
    float t = Dot(e2, q) / det;
    // A negative t is a triangle above the origin; a point lying exactly on the surface gives 0.
    return t >= 0 ? std::optional<float>(t) : std::nullopt;
}

}  // namespace

Vec3 SceneDataGeometry::Pose::Apply(Vec3 local) const {
    return position + rotation * Scale(scale, local);
}

SceneDataGeometry::SceneDataGeometry(const SceneData& data, AssetLibrary& assets)
    : assets_(assets) {
    const Pose world{Vec3::Zero(), Quat::Identity(), Vec3::One()};
    for (const ObjectData& root : data.roots)
        Walk(root, world, true, false);
}

void SceneDataGeometry::Walk(const ObjectData& object, const Pose& parent, bool live,
                             bool underBody) {
    // Composed as Transform composes a world pose.
    Pose pose{parent.Apply(object.position), parent.rotation * object.rotation,
              Scale(parent.scale, object.scale)};
    // Recorded before the tests below, so inactive objects and those under a body have a position
    // as well.
    positions_[&object] = pose.position;
    live = live && object.active;
    // All components are searched before any collider is added, so a Rigidbody listed after a
    // collider still keeps it out. The flag passes down to the children but not to siblings.
    for (const ComponentData& c : object.components)
        underBody = underBody || (c.enabled && As<Rigidbody>(c));
    if (live && !underBody) {
        for (const ComponentData& c : object.components) {
            if (c.enabled)
                AddCollider(c, pose);
        }
    }
    for (const ObjectData& child : object.children)
        Walk(child, pose, live, underBody);
}

void SceneDataGeometry::AddCollider(const ComponentData& component, const Pose& pose) {
    if (!As<Collider>(component))
        return;
    // The collider as the scene would build it: its fields applied through their own codecs.
    std::unique_ptr<Component> made = component.type->create();
    const std::vector<SceneObject*> noRoots;
    ApplyContext ctx(noRoots, assets_);
    for (const auto& [key, value] : component.fields.items()) {
        // Unknown keys are skipped, and fields the data leaves out keep the values create() gave
        // them.
        if (const FieldInfo* field = component.type->Field(key))
            field->Apply(value, *made, ctx);
    }
    const auto& collider = static_cast<const Collider&>(*made);
    if (collider.isTrigger)
        return;
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        Vec3 half = box->size * 0.5f;
        Vec3 corner[8];
        for (int i = 0; i < 8; ++i) {
            corner[i] =
                pose.Apply(box->center + Vec3{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                              i & 4 ? half.z : -half.z});
        }
        // Two triangles a face; corner i has x from bit 0, y from bit 1, z from bit 2.
        static constexpr int Faces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                                            {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
        for (const auto& f : Faces) {
            triangles_.insert(triangles_.end(), {corner[f[0]], corner[f[1]], corner[f[2]],
                                                 corner[f[0]], corner[f[2]], corner[f[3]]});
        }
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        // A ball stays round under uneven scale by taking the largest factor, sign dropped: radius
        // 0.5 under scale (1, -3, 2) becomes 1.5.
        float largest =
            std::max({std::abs(pose.scale.x), std::abs(pose.scale.y), std::abs(pose.scale.z)});
        spheres_.push_back({pose.Apply(sphere->center), sphere->radius * largest});
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        auto count = static_cast<int>(mesh->vertices.size());
        for (std::size_t i = 0; i + 2 < mesh->triangles.size(); i += 3) {
            int k[3] = {mesh->triangles[i], mesh->triangles[i + 1], mesh->triangles[i + 2]};
            // Skipping the whole triangle keeps triangles_ in complete groups of three, which
            // DropBelow relies on.
            if (std::any_of(k, k + 3, [count](int v) { return v < 0 || v >= count; }))
                continue;
            for (int v : k)
                triangles_.push_back(
                    pose.Apply(mesh->center + mesh->vertices[static_cast<std::size_t>(v)]));
        }
    }
}

Vec3 SceneDataGeometry::WorldPosition(const ObjectData& object) const {
    return positions_.at(&object);
}

std::optional<float> SceneDataGeometry::DropBelow(Vec3 point, float maxDrop) const {
    std::optional<float> nearest;
    // Keeps the smallest drop; one of exactly maxDrop still counts.
    auto take = [&](float t) {
        if (t <= maxDrop && (!nearest || t < *nearest))
            nearest = t;
    };
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        if (auto t = DownHit(point, triangles_[i], triangles_[i + 1], triangles_[i + 2]))
            take(*t);
    }
    for (const Sphere& s : spheres_) {
        float dx = point.x - s.center.x, dz = point.z - s.center.z;
        // The squared half-height of the ball along the vertical line through the point, negative
        // when the line misses it. With radius 5 and the point 3 to the side, 25 - 9 = 16, so the
        // surfaces are 4 above and below the centre.
        float across = s.radius * s.radius - dx * dx - dz * dz;
        if (s.radius <= 0 || across < 0)
            continue;
        float top = s.center.y + std::sqrt(across), bottom = s.center.y - std::sqrt(across);
        // From inside the ball the ray leaves through its lower surface.
        if (point.y >= top)
            take(point.y - top);
        else if (point.y >= bottom)
            take(point.y - bottom);
    }
    return nearest;
}

}  // namespace crumple::platform
