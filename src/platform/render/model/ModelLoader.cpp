#include "platform/render/model/ModelLoader.h"

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <assimp/BaseImporter.h>
#include <assimp/GltfMaterial.h>
#include <assimp/importerdesc.h>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <assimp/Importer.hpp>

// Kept private to this file, so another module may embed its own copy of the decoder.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "platform/render/model/GltfReader.h"
#include "platform/render/PngFile.h"
#include "platform/scene/DataError.h"

namespace crumple::platform {

namespace {

/// Leaves `importer` only its glTF 2 reader for a glTF file. Otherwise every reader that claims
/// the extension opens and parses the file in turn to see whether it is theirs (the glTF 1 one
/// before the glTF 2 one), which costs more than a small model's own reading.
void ReadGltfDirectly(Assimp::Importer& importer, const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    if (extension != ".gltf" && extension != ".glb")
        return;
    Assimp::BaseImporter* gltf2 = nullptr;
    for (std::size_t i = 0; i < importer.GetImporterCount(); ++i) {
        if (std::string_view(importer.GetImporterInfo(i)->mName).find("glTF2") !=
            std::string_view::npos)
            gltf2 = importer.GetImporter(i);
    }
    if (!gltf2)
        return;  // an Assimp that names it otherwise still finds it by trying
    std::vector<Assimp::BaseImporter*> others;
    for (std::size_t i = 0; i < importer.GetImporterCount(); ++i) {
        if (importer.GetImporter(i) != gltf2)
            others.push_back(importer.GetImporter(i));
    }
    // A reader taken out is no longer the importer's to delete.
    for (Assimp::BaseImporter* other : others) {
        if (importer.UnregisterLoader(other) == aiReturn_SUCCESS)
            delete other;
    }
}

/// A model file's scene: read directly when it is glTF as the model generator writes it, which
/// is several times quicker than Assimp's reader; by Assimp otherwise, which also says what is
/// wrong with a file that cannot be read.
class ImportedScene {
public:
    ImportedScene(const std::filesystem::path& file, ModelReader reader) {
        if (!std::filesystem::is_regular_file(file))
            throw DataError(file.string(), "", "the model file is missing");
        if (reader == ModelReader::Own && (own_ = ReadGltf(file))) {
            scene_ = own_->scene.get();
            return;
        }
        Assimp::Importer& importer = importer_.emplace();
        ReadGltfDirectly(importer, file);
        scene_ = importer.ReadFile(file.string(), aiProcess_Triangulate);
        if (!scene_ || !scene_->mRootNode || (scene_->mFlags & AI_SCENE_FLAGS_INCOMPLETE))
            throw DataError(file.string(), "",
                            std::string("not a readable model: ") + importer.GetErrorString());
    }

    const aiScene& Scene() const { return *scene_; }
    /// Mesh `part`'s triangles, three corners each, when they come as a list rather than faces.
    const std::vector<std::uint32_t>* Corners(unsigned part) const {
        return own_ ? &own_->triangles[part] : nullptr;
    }

private:
    std::unique_ptr<GltfScene> own_;
    std::optional<Assimp::Importer> importer_;
    const aiScene* scene_ = nullptr;
};

/// An image file as 8-bit RGBA; false with the decoder's reason if it does not decode.
bool DecodeImage(const std::filesystem::path& image, int& width, int& height,
                 std::vector<std::uint8_t>& rgba, std::string& fault) {
    std::ifstream in(image, std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (DecodeRgbaPng(file, width, height, rgba))
        return true;
    int channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(file.data()),
                              static_cast<int>(file.size()), &width, &height, &channels, 4);
    if (!pixels) {
        fault = stbi_failure_reason();
        return false;
    }
    rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return true;
}

/// Turns one Assimp scene into our node tree, sharing meshes, materials and textures.
class Converter {
public:
    Converter(const ImportedScene& imported, std::filesystem::path file, TexturePixels pixels,
              ModelReader reader)
        : imported_(imported),
          scene_(imported.Scene()),
          file_(std::move(file)),
          pixels_(pixels),
          reader_(reader) {}

    ModelNode Node(const aiNode& node) {
        ModelNode out;
        out.name = node.mName.C_Str();
        aiVector3D scale, position;
        aiQuaternion rotation;
        // Splits the node's matrix into the separate scale, rotation and position that ModelNode
        // stores.
        node.mTransformation.Decompose(scale, rotation, position);
        out.position = {position.x, position.y, position.z};
        out.rotation = Quat(rotation.x, rotation.y, rotation.z, rotation.w).Normalized();
        out.scale = {scale.x, scale.y, scale.z};
        if (node.mNumMeshes > 0) {
            // The order of this list sets the order of both sub-meshes and materials, so material
            // i belongs to sub-mesh i.
            std::vector<unsigned> parts(node.mMeshes, node.mMeshes + node.mNumMeshes);
            out.mesh = MeshOf(parts, out.name);
            for (unsigned part : parts)
                out.materials.push_back(MaterialOf(scene_.mMeshes[part]->mMaterialIndex));
            for (const MaterialPtr& m : out.materials) {
                // The material may be shared with a mesh that has no colours; the renderer checks
                // the mesh as well, so that one still draws without them.
                if (!out.mesh->Colors().empty())
                    m->vertexColors = true;
            }
        }
        for (unsigned i = 0; i < node.mNumChildren; ++i)
            out.children.push_back(Node(*node.mChildren[i]));
        return out;
    }

private:
    [[noreturn]] void Fail(const std::string& reason) const {
        throw DataError(file_.string(), "", reason);
    }

    /// The node's Assimp meshes (one per material) joined into one mesh with sub-meshes.
    MeshPtr MeshOf(const std::vector<unsigned>& parts, const std::string& nodeName) {
        if (auto it = meshes_.find(parts); it != meshes_.end())
            return it->second;
        std::vector<Vec3> vertices, normals;
        std::vector<Color> colors;
        std::vector<Vec2> uvs;
        std::vector<std::uint32_t> triangles;
        std::vector<SubMesh> subMeshes;
        bool hasNormals = true, hasColors = true, hasUvs = true;
        std::size_t vertexCount = 0, indexCount = 0;
        for (unsigned part : parts) {
            const aiMesh& m = *scene_.mMeshes[part];
            hasNormals = hasNormals && m.HasNormals();
            hasColors = hasColors && m.HasVertexColors(0);
            hasUvs = hasUvs && m.HasTextureCoords(0);
            vertexCount += m.mNumVertices;
            indexCount += 3 * static_cast<std::size_t>(m.mNumFaces);
            if (const std::vector<std::uint32_t>* corners = imported_.Corners(part))
                indexCount += corners->size();
        }
        // The mesh keeps these arrays as they are: sized exactly, a car's do not carry up to
        // twice their room for the whole match.
        vertices.reserve(vertexCount);
        triangles.reserve(indexCount);
        subMeshes.reserve(parts.size());
        if (hasNormals)
            normals.reserve(vertexCount);
        if (hasColors)
            colors.reserve(vertexCount);
        if (hasUvs)
            uvs.reserve(vertexCount);
        for (unsigned part : parts) {
            const aiMesh& m = *scene_.mMeshes[part];
            auto base = static_cast<std::uint32_t>(vertices.size());
            SubMesh sub{static_cast<std::uint32_t>(triangles.size()), 0};
            if (const std::vector<std::uint32_t>* corners = imported_.Corners(part)) {
                for (std::uint32_t corner : *corners)
                    triangles.push_back(base + corner);
            }
            for (unsigned f = 0; f < m.mNumFaces; ++f) {
                const aiFace& face = m.mFaces[f];
                if (face.mNumIndices != 3)
                    continue;  // points and lines do not draw as surfaces
                for (unsigned k = 0; k < 3; ++k) {
                    if (face.mIndices[k] >= m.mNumVertices)
                        Fail("mesh '" + std::string(m.mName.C_Str()) + "' of node '" + nodeName +
                             "' uses vertex " + std::to_string(face.mIndices[k]) +
                             " but has only " + std::to_string(m.mNumVertices) + " vertices");
                    triangles.push_back(base + face.mIndices[k]);
                }
            }
            sub.indexCount = static_cast<std::uint32_t>(triangles.size()) - sub.indexStart;
            subMeshes.push_back(sub);
            // An array at a time: a large model's loops then run without a test per vertex.
            const aiVector3D* from = m.mVertices;
            for (const aiVector3D* v = from; v != from + m.mNumVertices; ++v)
                vertices.push_back({v->x, v->y, v->z});
            if (hasNormals) {
                for (const aiVector3D* n = m.mNormals; n != m.mNormals + m.mNumVertices; ++n)
                    normals.push_back({n->x, n->y, n->z});
            }
            if (hasColors) {
                for (const aiColor4D* c = m.mColors[0]; c != m.mColors[0] + m.mNumVertices; ++c)
                    colors.push_back({c->r, c->g, c->b, c->a});
            }
            if (hasUvs) {
                const aiVector3D* uv = m.mTextureCoords[0];
                for (const aiVector3D* t = uv; t != uv + m.mNumVertices; ++t)
                    uvs.push_back({t->x, t->y});
            }
        }
        auto mesh = std::make_shared<Mesh>();
        mesh->name = nodeName;
        mesh->SetVertices(std::move(vertices));
        mesh->SetColors(std::move(colors));
        mesh->SetUvs(std::move(uvs));
        mesh->SetTriangles(std::move(triangles), std::move(subMeshes));
        if (hasNormals)
            mesh->SetNormals(std::move(normals));
        else
            mesh->RecalculateNormals();
        mesh->RecalculateBounds();
        // A mesh only drawn may give its arrays up to the renderer; the file makes them again.
        mesh->SetSource([file = file_, parts, nodeName, reader = reader_](Mesh& out) {
            ImportedScene imported(file, reader);
            // Only the mesh is wanted again: its textures are not decoded for it.
            Converter again(imported, file, TexturePixels::Skipped, reader);
            out = std::move(*again.MeshOf(parts, nodeName));
        });
        meshes_.emplace(parts, mesh);
        return mesh;
    }

    // Converts each material index once, so all nodes that use it hold the same Material and a
    // change to it shows on all of them.
    MaterialPtr MaterialOf(unsigned index) {
        if (auto it = materials_.find(index); it != materials_.end())
            return it->second;
        if (index >= scene_.mNumMaterials)
            Fail("a mesh uses material " + std::to_string(index) + " of " +
                 std::to_string(scene_.mNumMaterials));
        const aiMaterial& m = *scene_.mMaterials[index];
        auto out = std::make_shared<Material>();
        out->name = m.GetName().C_Str();
        // The paint goes onto the material the generator names "Paint".
        out->paintable = out->name == "Paint";
        aiColor4D color(1, 1, 1, 1);
        // The base colour wins, the diffuse colour is the fallback, and with neither the material
        // stays opaque white.
        if (m.Get(AI_MATKEY_BASE_COLOR, color) != AI_SUCCESS)
            m.Get(AI_MATKEY_COLOR_DIFFUSE, color);
        aiString alphaMode;
        // Only "BLEND" makes a material transparent; any other mode, or none, leaves it opaque.
        bool blend = m.Get(AI_MATKEY_GLTF_ALPHAMODE, alphaMode) == AI_SUCCESS &&
                     std::string(alphaMode.C_Str()) == "BLEND";
        out->SetColor(Color{color.r, color.g, color.b, color.a});
        out->blend = blend ? Material::Blend::Transparent : Material::Blend::Opaque;
        int shading = 0;
        out->unlit =
            m.Get(AI_MATKEY_SHADING_MODEL, shading) == AI_SUCCESS && shading == aiShadingMode_Unlit;
        aiColor3D glow(0, 0, 0);
        // A black glow counts as none, so "_EmissionColor" is then not set at all.
        if (m.Get(AI_MATKEY_COLOR_EMISSIVE, glow) == AI_SUCCESS && (glow.r + glow.g + glow.b) > 0)
            out->SetColor("_EmissionColor", Color{glow.r, glow.g, glow.b, 1});
        aiString texture;
        // Looks for a base colour texture first and then a diffuse one; with neither, the texture
        // stays null and the mesh draws in plain colour.
        if (m.GetTexture(aiTextureType_BASE_COLOR, 0, &texture) == AI_SUCCESS ||
            m.GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS)
            out->texture = TextureOf(texture.C_Str());
        materials_.emplace(index, out);
        return out;
    }

    TexturePtr TextureOf(const std::string& name) {
        if (auto it = textures_.find(name); it != textures_.end())
            return it->second;
        if (!name.empty() && name.front() == '*')
            Fail("texture '" + name + "' is embedded; textures are PNG files beside the model");
        std::filesystem::path image = file_.parent_path() / name;
        if (!std::filesystem::is_regular_file(image))
            Fail("texture '" + name + "' is missing (looked for " + image.string() + ")");
        auto out = std::make_shared<Texture>();
        out->name = image.string();
        if (pixels_ == TexturePixels::Skipped) {
            int channels = 0;
            if (!stbi_info(image.string().c_str(), &out->width, &out->height, &channels))
                Fail("texture '" + name + "' does not decode: " + stbi_failure_reason());
        } else {
            std::string fault;
            if (!DecodeImage(image, out->width, out->height, out->rgba, fault))
                Fail("texture '" + name + "' does not decode: " + fault);
        }
        out->decode = [image, width = out->width, height = out->height] {
            int w = 0, h = 0;
            std::vector<std::uint8_t> rgba;
            std::string why;
            if (!DecodeImage(image, w, h, rgba, why) || w != width || h != height)
                throw DataError(image.string(), "",
                                "the texture cannot be read again: " +
                                    (why.empty() ? "it has changed since it was loaded" : why));
            return rgba;
        };
        textures_.emplace(name, out);
        return out;
    }

    const ImportedScene& imported_;
    const aiScene& scene_;
    std::filesystem::path file_;
    TexturePixels pixels_;
    ModelReader reader_;
    std::map<std::vector<unsigned>, MeshPtr> meshes_;
    std::map<unsigned, MaterialPtr> materials_;
    std::map<std::string, TexturePtr> textures_;
};

}  // namespace

ModelPtr LoadModelFile(const std::filesystem::path& file, TexturePixels pixels,
                       ModelReader reader) {
    ImportedScene imported(file, reader);
    auto model = std::make_shared<ModelAsset>();
    model->file = file.string();
    model->root = Converter(imported, file, pixels, reader).Node(*imported.Scene().mRootNode);
    return model;
}

}  // namespace crumple::platform
