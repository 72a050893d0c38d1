#pragma once

#include <vector>

#include "MeshBuilder.h"
#include "platform/render/model/ModelAsset.h"

namespace crumple::modelgen {

/// A node of a model that carries a mesh, with its pose relative to the model's root.
struct Placed {
    const platform::ModelNode* node;
    Quat rotation;
    Vec3 position;
};

/// Every mesh node under `node`, posed by the parents' chain: what the previews draw.
inline void Collect(const platform::ModelNode& node, Quat rotation, Vec3 position,
                    std::vector<Placed>& out) {
    Quat r = rotation * node.rotation;
    Vec3 p = position + rotation * node.position;
    if (node.mesh)
        out.push_back({&node, r, p});
    for (const platform::ModelNode& child : node.children)
        Collect(child, r, p, out);
}

}  // namespace crumple::modelgen
