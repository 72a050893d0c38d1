#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"
#include "platform/render/Mesh.h"

namespace crumple::modelgen {

using platform::Color;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;

/// A material as the generator writes it; the game's loader maps it onto its own materials.
struct DraftMaterial {
    std::string name;
    Color base = Color::White();
    bool transparent = false;  ///< written as glTF alpha "BLEND"; the base alpha is the opacity
    bool unlit = false;
    Color emissive{0, 0, 0, 1};
    std::string texture;  ///< PNG file name next to the model, or empty

    static DraftMaterial Solid(std::string materialName, Color color) {
        DraftMaterial m;
        m.name = std::move(materialName);
        m.base = color;
        return m;
    }
    static DraftMaterial Glowing(std::string materialName, Color color, Color glow) {
        DraftMaterial m = Solid(std::move(materialName), color);
        m.emissive = glow;
        return m;
    }
    static DraftMaterial Clear(std::string materialName, Color colorAndOpacity) {
        DraftMaterial m = Solid(std::move(materialName), colorAndOpacity);
        m.transparent = true;
        return m;
    }
    static DraftMaterial Textured(std::string materialName, std::string png) {
        DraftMaterial m = Solid(std::move(materialName), Color::White());
        m.texture = std::move(png);
        return m;
    }
};

/// One primitive: triangles drawn with one material.
struct DraftPrimitive {
    int material = 0;
    std::vector<std::uint32_t> indices;
};

/// Vertex arrays shared by the primitives of one node's mesh (sub-mesh i is primitive i).
struct DraftMesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Color> colors;
    std::vector<Vec2> uvs;
    std::vector<DraftPrimitive> primitives;

    std::uint32_t VertexCount() const { return static_cast<std::uint32_t>(positions.size()); }
    /// The primitive drawing `material`, added when missing.
    DraftPrimitive& PrimitiveFor(int material);
};

struct DraftNode {
    std::string name;
    Vec3 position = Vec3::Zero();
    Quat rotation = Quat::Identity();
    int mesh = -1;  ///< index into DraftModel::meshes, or none
    std::vector<DraftNode> children;

    DraftNode& Add(std::string childName, Vec3 at = Vec3::Zero(), Quat turn = Quat::Identity());
};

/// A generated image, written as PNG next to the model.
struct DraftTexture {
    std::string file;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

/// A whole model: a node tree, its meshes, materials and textures.
struct DraftModel {
    DraftNode root;
    std::vector<DraftMesh> meshes;
    std::vector<DraftMaterial> materials;
    std::vector<DraftTexture> textures;

    int AddMaterial(DraftMaterial material);
    /// Adds a mesh and returns its index; `DraftNode::mesh` takes it.
    int AddMesh(DraftMesh mesh);
};

}  // namespace crumple::modelgen
