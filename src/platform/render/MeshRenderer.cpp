#include "platform/render/MeshRenderer.h"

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
        if (materials_.empty())
            materials_.push_back(std::make_shared<Material>());
        ownMaterials_ = true;
    }
    return materials_;
}

Material& MeshRenderer::GetMaterial() {
    auto& materials = GetMaterials();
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
    Vec3 position = t.Position();
    Quat rotation = t.Rotation();
    Vec3 scale = t.LossyScale();
    for (int i = 0; i < 8; ++i) {
        Vec3 corner{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        Vec3 w = position + rotation * Scale(scale, corner);
        wlo = {std::fmin(wlo.x, w.x), std::fmin(wlo.y, w.y), std::fmin(wlo.z, w.z)};
        whi = {std::fmax(whi.x, w.x), std::fmax(whi.y, w.y), std::fmax(whi.z, w.z)};
    }
    return Bounds::FromMinMax(wlo, whi);
}

}  // namespace crumple::platform
