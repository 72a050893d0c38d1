/*
 * Gives a renderer its own materials on demand and computes its world box for culling. Once the
 * copies exist they are what is drawn, and later changes to `sharedMaterials` no longer show.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/MeshFilter.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace crumple::platform {

std::vector<MaterialPtr>& MeshRenderer::GetMaterials() {
    if (!ownMaterials_) {
        materials_.clear();
        for (const MaterialPtr& shared : sharedMaterials)
            materials_.push_back(shared ? std::make_shared<Material>(*shared) : nullptr);
        // Guarantees at least one entry, which GetMaterial relies on when it calls front().
        if (materials_.empty())
            materials_.push_back(std::make_shared<Material>());
        ownMaterials_ = true;
    }
    return materials_;
}

Material& MeshRenderer::GetMaterial() {
    auto& materials = GetMaterials();
    // Null shared entries stay null in the copied list, so the first is filled here before a
    // reference to it is returned.
    if (!materials.front())
        materials.front() = std::make_shared<Material>();
    return *materials.front();
}

Bounds MeshRenderer::WorldBounds() const {
    auto* filter = Object().GetComponent<MeshFilter>();
    const MeshPtr* mesh = filter ? &filter->DrawnMesh() : nullptr;
    const Transform& t = GetTransform();
    if (!mesh || !*mesh)
        return {t.Position(), Vec3::Zero()};
    // The local box's corners in world space, boxed again: loose under rotation, never too small.
    const Bounds& local = (*mesh)->GetBounds();
    Vec3 lo = local.Min(), hi = local.Max();
    Vec3 wlo{INFINITY, INFINITY, INFINITY}, whi{-INFINITY, -INFINITY, -INFINITY};
    // TransformPoint's own sum, with the hierarchy walked once rather than once per corner.
    auto [position, rotation, scale] = t.World();
    // The three bits of i choose low or high per axis: i = 5 is binary 101 and picks hi.x, lo.y,
    // hi.z.
    for (int i = 0; i < 8; ++i) {
        Vec3 corner{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        Vec3 w = position + rotation * Scale(scale, corner);
        wlo = {std::min(wlo.x, w.x), std::min(wlo.y, w.y), std::min(wlo.z, w.z)};
        whi = {std::max(whi.x, w.x), std::max(whi.y, w.y), std::max(whi.z, w.z)};
    }
    return Bounds::FromMinMax(wlo, whi);
}

}  // namespace crumple::platform
