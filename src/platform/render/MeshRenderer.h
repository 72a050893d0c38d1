#pragma once

#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace crumple::platform {

/// Draws the object's MeshFilter mesh: sub-mesh i with material i (the last material serves
/// sub-meshes beyond the list).
class MeshRenderer : public Renderer {
public:
    std::vector<MaterialPtr> sharedMaterials;
    bool castShadows = true;

    /// This renderer's own instance of its first material, copied from the shared one on first
    /// use, so that painting one car never paints the others of its model.
    Material& GetMaterial();
    /// Own instances of every material, copied on first use.
    std::vector<MaterialPtr>& GetMaterials();
    const std::vector<MaterialPtr>& DrawnMaterials() const {
        return ownMaterials_ ? materials_ : sharedMaterials;
    }

    Bounds WorldBounds() const override;

private:
    std::vector<MaterialPtr> materials_;
    bool ownMaterials_ = false;
};

}  // namespace crumple::platform
