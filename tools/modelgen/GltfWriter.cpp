/*
 * Converts a draft model into an Assimp scene, exports it as glTF 2 and writes its textures as PNG
 * files in the same folder. Materials keep their order, so the indices stored in primitives stay
 * valid. Each draft mesh is split into one Assimp mesh per primitive, and a table records which
 * scene meshes it became. The node tree is converted last because it looks its meshes up in that
 * table. The converters return raw pointers that the scene takes over and frees.
 */
#include "GltfWriter.h"

#include <memory>
#include <stdexcept>
#include <string>

#include <assimp/GltfMaterial.h>
#include <assimp/material.h>
#include <assimp/scene.h>
#include <assimp/Exporter.hpp>

#include "PngWriter.h"

namespace crumple::modelgen {

namespace {

aiMaterial* ToAssimp(const DraftMaterial& m) {
    auto* out = new aiMaterial();
    aiString name(m.name);
    // AddProperty copies the data it is given, so passing the address of a local is fine here and
    // below.
    out->AddProperty(&name, AI_MATKEY_NAME);
    aiColor4D base(m.base.r, m.base.g, m.base.b, m.base.a);
    out->AddProperty(&base, 1, AI_MATKEY_BASE_COLOR);
    // The colour goes under both the glTF key and the generic diffuse key, as the texture path
    // does further down.
    out->AddProperty(&base, 1, AI_MATKEY_COLOR_DIFFUSE);
    aiColor3D emissive(m.emissive.r, m.emissive.g, m.emissive.b);
    out->AddProperty(&emissive, 1, AI_MATKEY_COLOR_EMISSIVE);
    float metallic = 0, roughness = 0.6f;
    out->AddProperty(&metallic, 1, AI_MATKEY_METALLIC_FACTOR);
    out->AddProperty(&roughness, 1, AI_MATKEY_ROUGHNESS_FACTOR);
    // Without this mode glTF treats the material as opaque and ignores the base alpha.
    if (m.transparent) {
        aiString blend("BLEND");
        out->AddProperty(&blend, AI_MATKEY_GLTF_ALPHAMODE);
    }
    if (m.unlit) {
        // The glTF exporter reads the shading model back as a raw enum, so it is stored as one;
        // an integer property would be skipped and KHR_materials_unlit never written.
        aiShadingMode unlit = aiShadingMode_Unlit;
        out->AddBinaryProperty(&unlit, sizeof(unlit), AI_MATKEY_SHADING_MODEL, aiPTI_Buffer);
    }
    if (!m.texture.empty()) {
        aiString path(m.texture);
        out->AddProperty(&path, AI_MATKEY_TEXTURE(aiTextureType_DIFFUSE, 0));
        out->AddProperty(&path, AI_MATKEY_TEXTURE(aiTextureType_BASE_COLOR, 0));
    }
    return out;
}

/// One Assimp mesh per primitive, holding only the vertices that primitive uses.
aiMesh* ToAssimp(const DraftMesh& mesh, const DraftPrimitive& primitive, std::size_t index) {
    // Old vertex index to new one, with UINT32_MAX meaning not used yet. Indices 7, 5, 7, 9 give
    // used = {7, 5, 9} and become 0, 1, 0, 2. Each index must be below the position count, and
    // normals, colours and uvs must be as long as the positions.
    std::vector<std::uint32_t> remap(mesh.positions.size(), UINT32_MAX);
    std::vector<std::uint32_t> used;
    for (std::uint32_t v : primitive.indices) {
        if (remap[v] == UINT32_MAX) {
            remap[v] = static_cast<std::uint32_t>(used.size());
            used.push_back(v);
        }
    }
    auto* out = new aiMesh();
    // A mesh "Body" with four primitives yields "Body_0" to "Body_3"; a single primitive keeps the
    // plain name.
    out->mName =
        aiString(mesh.primitives.size() > 1 ? mesh.name + "_" + std::to_string(index) : mesh.name);
    out->mMaterialIndex = static_cast<unsigned>(primitive.material);
    out->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    out->mNumVertices = static_cast<unsigned>(used.size());
    out->mVertices = new aiVector3D[used.size()];
    out->mNormals = new aiVector3D[used.size()];
    out->mColors[0] = new aiColor4D[used.size()];
    out->mTextureCoords[0] = new aiVector3D[used.size()];
    out->mNumUVComponents[0] = 2;
    for (std::size_t i = 0; i < used.size(); ++i) {
        std::uint32_t v = used[i];
        Vec3 p = mesh.positions[v], n = mesh.normals[v];
        Color c = mesh.colors[v];
        // glTF holds vertex colours in 0..1, and other loaders clip or refuse anything beyond:
        // what should glow brighter takes an emissive material instead.
        for (float channel : {c.r, c.g, c.b, c.a}) {
            // Written as a negated range test so that NaN, which fails every comparison, is
            // rejected too.
            if (!(channel >= 0 && channel <= 1)) {
                throw std::runtime_error(mesh.name + ": vertex " + std::to_string(v) +
                                         " has a colour outside 0..1");
            }
        }
        Vec2 uv = mesh.uvs[v];
        out->mVertices[i] = aiVector3D(p.x, p.y, p.z);
        out->mNormals[i] = aiVector3D(n.x, n.y, n.z);
        out->mColors[0][i] = aiColor4D(c.r, c.g, c.b, c.a);
        out->mTextureCoords[0][i] = aiVector3D(uv.x, uv.y, 0);
    }
    out->mNumFaces = static_cast<unsigned>(primitive.indices.size() / 3);
    out->mFaces = new aiFace[out->mNumFaces];
    for (unsigned f = 0; f < out->mNumFaces; ++f) {
        aiFace& face = out->mFaces[f];
        face.mNumIndices = 3;
        face.mIndices = new unsigned[3];
        for (unsigned k = 0; k < 3; ++k)
            face.mIndices[k] = remap[primitive.indices[f * 3 + k]];
    }
    return out;
}

// Converts a node and, recursively, its children. If mesh 0 has four primitives and mesh 1 has
// one, meshSlots is {{0, 1, 2, 3}, {4}}, and a node with mesh 1 draws scene mesh 4.
aiNode* ToAssimp(const DraftNode& node, const std::vector<std::vector<unsigned>>& meshSlots) {
    auto* out = new aiNode(node.name);
    // Assimp's quaternion constructor takes w first.
    aiQuaternion rotation(node.rotation.w, node.rotation.x, node.rotation.y, node.rotation.z);
    out->mTransformation =
        aiMatrix4x4(aiVector3D(1, 1, 1), rotation,
                    aiVector3D(node.position.x, node.position.y, node.position.z));
    if (node.mesh >= 0) {
        const auto& slots = meshSlots[static_cast<std::size_t>(node.mesh)];
        out->mNumMeshes = static_cast<unsigned>(slots.size());
        out->mMeshes = new unsigned[slots.size()];
        std::copy(slots.begin(), slots.end(), out->mMeshes);
    }
    if (!node.children.empty()) {
        out->mNumChildren = static_cast<unsigned>(node.children.size());
        out->mChildren = new aiNode*[node.children.size()];
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            out->mChildren[i] = ToAssimp(node.children[i], meshSlots);
            // Assimp does not derive parent links from the child array; only the root keeps a null
            // parent.
            out->mChildren[i]->mParent = out;
        }
    }
    return out;
}

}  // namespace

void WriteGltf(const DraftModel& model, const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    auto scene = std::make_unique<aiScene>();
    scene->mNumMaterials = static_cast<unsigned>(model.materials.size());
    scene->mMaterials = new aiMaterial*[model.materials.size()];
    for (std::size_t i = 0; i < model.materials.size(); ++i)
        scene->mMaterials[i] = ToAssimp(model.materials[i]);

    std::vector<aiMesh*> meshes;
    std::vector<std::vector<unsigned>> slots;
    for (const DraftMesh& mesh : model.meshes) {
        slots.emplace_back();
        for (std::size_t p = 0; p < mesh.primitives.size(); ++p) {
            // The slot is taken before the push, while the list's size still equals the index the
            // new mesh will get.
            slots.back().push_back(static_cast<unsigned>(meshes.size()));
            meshes.push_back(ToAssimp(mesh, mesh.primitives[p], p));
        }
    }
    scene->mNumMeshes = static_cast<unsigned>(meshes.size());
    scene->mMeshes = new aiMesh*[meshes.size()];
    std::copy(meshes.begin(), meshes.end(), scene->mMeshes);
    scene->mRootNode = ToAssimp(model.root, slots);

    Assimp::Exporter exporter;
    // A failed export throws before any texture is written.
    if (exporter.Export(scene.get(), "gltf2", file.string()) != aiReturn_SUCCESS)
        throw std::runtime_error(file.string() + ": " + exporter.GetErrorString());
    for (const DraftTexture& texture : model.textures)
        WritePng(texture, file.parent_path() / texture.file);
}

}  // namespace crumple::modelgen
