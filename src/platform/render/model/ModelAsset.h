#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace crumple::platform {

/// One node of a loaded model: its pose relative to its parent and, when it draws, a mesh with
/// one material per sub-mesh. Meshes and materials are shared by every object built from it.
struct ModelNode {
    std::string name;
    Vec3 position = Vec3::Zero();
    Quat rotation = Quat::Identity();
    Vec3 scale = Vec3::One();
    MeshPtr mesh;
    std::vector<MaterialPtr> materials;
    std::vector<ModelNode> children;

    /// The descendant a '/' path names ("Wheels/FL"); the node itself for an empty path.
    const ModelNode* Find(std::string_view path) const;
};

/// A model file as loaded once and shared: the node tree under its root node.
struct ModelAsset {
    std::string file;  ///< where it came from, for messages
    ModelNode root;
};

using ModelPtr = std::shared_ptr<const ModelAsset>;

}  // namespace crumple::platform
