/*
 * Reads a narrow subset of glTF 2.0 straight into Assimp's scene structures, with the triangle
 * corners in separate lists beside them. ReadGltf parses the JSON and hands it to a Reader, which
 * opens the one buffer file, then builds materials, meshes and the node tree in that order, as
 * each step checks its indices against the one before. Whatever falls outside the subset throws
 * NotOurs, which ReadGltf turns into a null result, leaving the file to another reader. A buffer
 * file shorter than declared is reported as a DataError instead.
 */
#include "platform/render/model/GltfReader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

#include <assimp/GltfMaterial.h>
#include <assimp/material.h>
#include <nlohmann/json.hpp>

#include "platform/scene/DataError.h"

namespace crumple::platform {

namespace {

using nlohmann::json;

// The numbers glTF uses for an accessor's component type and a primitive's mode, shared with
// OpenGL.
constexpr int Float = 5126, UnsignedByte = 5121, UnsignedShort = 5123, UnsignedInt = 5125;
constexpr int Triangles = 4;

/// Thrown inside the reader when the file is not one it reads; never leaves it.
struct NotOurs {};

// The reference points into `object`, which must outlive it. A missing key is refused here because
// looking one up with [] on a const json is undefined.
const json& Member(const json& object, const char* key) {
    if (!object.is_object())
        throw NotOurs{};
    auto found = object.find(key);
    if (found == object.end())
        throw NotOurs{};
    return *found;
}

// `count` is exclusive: with 3, the values 0 to 2 pass. A count of 1 therefore accepts only 0, and
// SIZE_MAX serves to read a plain size. Negative and fractional numbers are refused, since the
// parser does not store them as unsigned.
std::size_t Index(const json& value, std::size_t count) {
    if (!value.is_number_unsigned() || value.get<std::size_t>() >= count)
        throw NotOurs{};
    return value.get<std::size_t>();
}

// Looks up an entry of one of the top-level arrays by an index found elsewhere in the file. An
// empty array refuses any index.
const json& Element(const json& gltf, const char* list, const json& index) {
    const json& all = Member(gltf, list);
    if (!all.is_array())
        throw NotOurs{};
    return all[Index(index, all.size())];
}

/// `object` has no members but `allowed`: anything else may mean something Assimp would do.
void OnlyMembers(const json& object, std::initializer_list<const char*> allowed) {
    if (!object.is_object())
        throw NotOurs{};
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (const char* name : allowed)
            known = known || key == name;
        if (!known)
            throw NotOurs{};
    }
}

/// Floats as Assimp reads them: the JSON number, rounded to a float.
float Number(const json& value) {
    if (!value.is_number())
        throw NotOurs{};
    return static_cast<float>(value.get<double>());
}

// The length must match exactly: Numbers<3> refuses both two and four entries.
template <std::size_t N>
std::array<float, N> Numbers(const json& value) {
    if (!value.is_array() || value.size() != N)
        throw NotOurs{};
    std::array<float, N> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = Number(value[i]);
    return out;
}

/// A file beside the glTF named by a plain relative URI (no scheme, no escapes, no folders up).
std::filesystem::path Beside(const std::filesystem::path& file, const json& uri) {
    if (!uri.is_string())
        throw NotOurs{};
    const std::string& name = uri.get_ref<const std::string&>();
    // "textures/body.png" passes. A "data:" URI fails on its colon, "a%20b.png" on the escape that
    // would need decoding, and "../a.png" on the dots, as would "a..b.png".
    if (name.empty() || name.find_first_of(":%\\") != std::string::npos || name.front() == '/' ||
        name.find("..") != std::string::npos)
        throw NotOurs{};
    return file.parent_path() / name;
}

// Serves one file and one call of Read, since firstPart_ is only ever added to. It keeps
// references to the path and the JSON, so both must outlive it.
class Reader {
public:
    Reader(const std::filesystem::path& file, const json& gltf) : file_(file), gltf_(gltf) {
        // Animations, skins, cameras and extensionsRequired are not listed, so a file with any of
        // them is refused. extensionsUsed only announces names; the extensions themselves are
        // judged where they appear, and of the lists in this reader only the material's admits an
        // "extensions" member.
        OnlyMembers(gltf, {"asset", "extensionsUsed", "accessors", "buffers", "bufferViews",
                           "images", "materials", "meshes", "nodes", "samplers", "scenes",
                           "textures", "scene", "extras"});
        const json& version = Member(Member(gltf, "asset"), "version");
        if (!version.is_string() || version.get_ref<const std::string&>() != "2.0")
            throw NotOurs{};
        const json& buffers = Member(gltf, "buffers");
        if (!buffers.is_array() || buffers.size() != 1)
            throw NotOurs{};
        OnlyMembers(buffers[0], {"uri", "byteLength"});
        // Read a piece at a time, straight where it goes: a large model's buffer is megabytes.
        buffer_.open(Beside(file, Member(buffers[0], "uri")), std::ios::binary | std::ios::ate);
        if (!buffer_)
            throw NotOurs{};
        // The stream was opened at its end, so its position is the file's size. Accessor checks
        // its ranges against this.
        bufferSize_ = static_cast<std::size_t>(buffer_.tellg());
        std::size_t length = Index(Member(buffers[0], "byteLength"), SIZE_MAX);
        if (length == 0)
            throw NotOurs{};
        // Said here rather than left to Assimp, which loses the buffer file's stream then.
        if (length > bufferSize_)
            throw DataError(file.string(), "",
                            "its buffer file '" + buffers[0]["uri"].get<std::string>() +
                                "' holds " + std::to_string(bufferSize_) + " bytes of the " +
                                std::to_string(length) + " it should");
    }

    std::unique_ptr<GltfScene> Read() {
        auto out = std::make_unique<GltfScene>();
        // The scene is owned from the start and parts are attached to it before they are filled,
        // so a throw halfway frees what has been built.
        out->scene = std::make_unique<aiScene>();
        aiScene& scene = *out->scene;
        // Materials come first because primitives check their material index against the count,
        // and meshes before nodes because Node needs firstPart_.
        ReadMaterials(scene);
        ReadMeshes(scene, out->triangles);
        const json& chosen =
            Element(gltf_, "scenes", gltf_.contains("scene") ? gltf_["scene"] : json(0));
        const json& roots = Member(chosen, "nodes");
        // Assimp gathers several roots under one of its own.
        if (!roots.is_array() || roots.size() != 1)
            throw NotOurs{};
        // One flag for each node; Node also takes the size of this list as the limit for node
        // indices.
        visited_.assign(Member(gltf_, "nodes").size(), false);
        scene.mRootNode = Node(roots[0], nullptr);
        return out;
    }

private:
    /// Where an accessor's values start in the buffer, and how many there are.
    struct Data {
        std::size_t start = 0;
        std::size_t count = 0;
    };

    /// `size` bytes of the buffer from `start` on.
    void Fill(void* out, std::size_t start, std::size_t size) {
        // The bytes are copied as they stand. glTF's binary data is little-endian, so this relies
        // on a machine that is too. The seek makes each read independent of the one before.
        buffer_.seekg(static_cast<std::streamoff>(start));
        if (!buffer_.read(static_cast<char*>(out), static_cast<std::streamsize>(size)))
            throw NotOurs{};
    }

    /// The accessor at `index`, checked to hold `type` values (SCALAR, VEC2...) of
    /// `componentType`, tightly packed and inside the buffer.
    Data Accessor(const json& index, int componentType, const char* type) {
        const json& accessor = Element(gltf_, "accessors", index);
        // Sparse and normalized accessors are refused by being left out, and so is a view's
        // byteStride below. That is what lets the values be read as one solid block.
        OnlyMembers(accessor,
                    {"bufferView", "byteOffset", "componentType", "count", "type", "max", "min"});
        const json& kind = Member(accessor, "type");
        if (Member(accessor, "componentType") != componentType || kind != type)
            throw NotOurs{};
        const json& view = Element(gltf_, "bufferViews", Member(accessor, "bufferView"));
        OnlyMembers(view, {"buffer", "byteOffset", "byteLength", "target"});
        // There is just one buffer, so only index 0 is valid.
        Index(Member(view, "buffer"), 1);
        std::size_t components = kind == "SCALAR" ? 1 : kind == "VEC2" ? 2 : kind == "VEC3" ? 3 : 4;
        std::size_t size = componentType == Float || componentType == UnsignedInt ? 4
                           : componentType == UnsignedShort                       ? 2
                                                                                  : 1;
        std::size_t viewStart =
            view.contains("byteOffset") ? Index(view["byteOffset"], SIZE_MAX) : 0;
        std::size_t viewLength = Index(Member(view, "byteLength"), SIZE_MAX);
        std::size_t start =
            accessor.contains("byteOffset") ? Index(accessor["byteOffset"], SIZE_MAX) : 0;
        // An element takes at most 4 components of 4 bytes, so this limit keeps count * components
        // * size below from overflowing.
        std::size_t count = Index(Member(accessor, "count"), SIZE_MAX / 16);
        // Each subtraction comes after the test that keeps it from wrapping below zero. For
        // example, 100 VEC3 floats need 1200 bytes: in a view of 1300 bytes an offset of 96 leaves
        // 1204 and passes, while 104 leaves 1196 and is refused. The last test wants the start
        // aligned to the component's size.
        if (viewStart > bufferSize_ || viewLength > bufferSize_ - viewStart || start > viewLength ||
            count * components * size > viewLength - start || (viewStart + start) % size != 0)
            throw NotOurs{};
        return {viewStart + start, count};
    }

    void ReadMaterials(aiScene& scene) {
        // At least one material is needed, as each primitive has to name one.
        const json& materials = Member(gltf_, "materials");
        if (!materials.is_array() || materials.empty())
            throw NotOurs{};
        scene.mNumMaterials = static_cast<unsigned>(materials.size());
        // The parentheses fill the array with nulls. The scene's destructor deletes as many
        // entries as mNumMaterials says, so those not reached before a throw must be null.
        scene.mMaterials = new aiMaterial*[materials.size()]();
        for (std::size_t i = 0; i < materials.size(); ++i) {
            scene.mMaterials[i] = new aiMaterial();
            Material(materials[i], *scene.mMaterials[i]);
        }
    }

    // Translates one material into Assimp properties. metallicFactor, roughnessFactor and
    // doubleSided are accepted but not passed on, so code that needs them won't find them in the
    // result.
    void Material(const json& material, aiMaterial& out) {
        OnlyMembers(material, {"name", "pbrMetallicRoughness", "emissiveFactor", "alphaMode",
                               "doubleSided", "extensions"});
        const json& name = Member(material, "name");
        if (!name.is_string())
            throw NotOurs{};
        aiString text(name.get<std::string>());
        out.AddProperty(&text, AI_MATKEY_NAME);
        // White is what glTF prescribes when no factor is given, so a texture then shows
        // unchanged.
        aiColor4D base(1, 1, 1, 1);
        if (material.contains("pbrMetallicRoughness")) {
            const json& pbr = material["pbrMetallicRoughness"];
            OnlyMembers(
                pbr, {"baseColorFactor", "baseColorTexture", "metallicFactor", "roughnessFactor"});
            if (pbr.contains("baseColorFactor")) {
                auto c = Numbers<4>(pbr["baseColorFactor"]);
                base = aiColor4D(c[0], c[1], c[2], c[3]);
            }
            if (pbr.contains("baseColorTexture")) {
                const json& use = pbr["baseColorTexture"];
                // Only "index" is allowed: a texCoord choosing another set of coordinates, or a
                // texture transform, would change the picture and is refused.
                OnlyMembers(use, {"index"});
                const json& texture = Element(gltf_, "textures", Member(use, "index"));
                // A sampler may be named, but its filter and wrap settings are not read.
                OnlyMembers(texture, {"source", "sampler"});
                const json& image = Element(gltf_, "images", Member(texture, "source"));
                OnlyMembers(image, {"uri"});
                // Called only for its checks; the path is dropped, and the material keeps the URI
                // as the file writes it.
                Beside(file_, Member(image, "uri"));
                aiString uri(image["uri"].get<std::string>());
                // Texture and colour are each stored under the older diffuse key and the base
                // colour key, so a consumer finds them by either.
                out.AddProperty(&uri, AI_MATKEY_TEXTURE(aiTextureType_DIFFUSE, 0));
                out.AddProperty(&uri, AI_MATKEY_TEXTURE(aiTextureType_BASE_COLOR, 0));
            }
        }
        out.AddProperty(&base, 1, AI_MATKEY_COLOR_DIFFUSE);
        out.AddProperty(&base, 1, AI_MATKEY_BASE_COLOR);
        // Without a factor no emissive property is set, so a consumer has to expect it to be
        // missing.
        if (material.contains("emissiveFactor")) {
            auto e = Numbers<3>(material["emissiveFactor"]);
            aiColor3D glow(e[0], e[1], e[2]);
            out.AddProperty(&glow, 1, AI_MATKEY_COLOR_EMISSIVE);
        }
        aiString alphaMode("OPAQUE");
        if (material.contains("alphaMode")) {
            const json& mode = material["alphaMode"];
            // Refuses "MASK" too. A mode that is not a string equals neither and is also turned
            // away, so the get below always meets a string.
            if (mode != "OPAQUE" && mode != "BLEND")
                throw NotOurs{};
            alphaMode = aiString(mode.get<std::string>());
        }
        out.AddProperty(&alphaMode, AI_MATKEY_GLTF_ALPHAMODE);
        int shading = aiShadingMode_PBR_BRDF;
        if (material.contains("extensions")) {
            // The unlit extension is the only one accepted. Its presence alone switches the
            // shading model; its contents are not looked at.
            const json& extensions = material["extensions"];
            OnlyMembers(extensions, {"KHR_materials_unlit"});
            if (extensions.contains("KHR_materials_unlit"))
                shading = aiShadingMode_Unlit;
        }
        out.AddProperty(&shading, 1, AI_MATKEY_SHADING_MODEL);
    }

    /// Every primitive of every mesh, in order, as one of Assimp's meshes.
    void ReadMeshes(aiScene& scene, std::vector<std::vector<std::uint32_t>>& triangles) {
        const json& meshes = Member(gltf_, "meshes");
        if (!meshes.is_array())
            throw NotOurs{};
        // The first pass only counts, since Assimp's mesh array is flat and its size must be known
        // before it is made.
        std::size_t count = 0;
        for (const json& mesh : meshes) {
            OnlyMembers(mesh, {"name", "primitives"});
            const json& primitives = Member(mesh, "primitives");
            if (!primitives.is_array() || primitives.empty())
                throw NotOurs{};
            // Meshes with 2, 1 and 3 primitives start at 0, 2 and 3, and the total becomes 6. Node
            // uses these starts to turn a glTF mesh into a range of Assimp meshes.
            firstPart_.push_back(static_cast<unsigned>(count));
            count += primitives.size();
        }
        scene.mNumMeshes = static_cast<unsigned>(count);
        scene.mMeshes = new aiMesh*[count]();
        // Runs parallel to mMeshes: the entry at i holds the corners of the mesh at i.
        triangles.resize(count);
        std::size_t part = 0;
        for (const json& mesh : meshes) {
            for (const json& primitive : mesh["primitives"]) {
                // Attached before it is filled, so the scene frees it if Primitive throws.
                scene.mMeshes[part] = new aiMesh();
                Primitive(primitive, *scene.mMeshes[part], triangles[part], scene.mNumMaterials);
                // All primitives of a glTF mesh share its name; without one, the name stays empty.
                if (mesh.contains("name") && mesh["name"].is_string())
                    scene.mMeshes[part]->mName = aiString(mesh["name"].get<std::string>());
                ++part;
            }
        }
    }

    // Fills the vertex arrays of `out`, but puts the triangles only into `corners`, three indices
    // each. The mesh's own faces stay empty, so users must take the triangles from that list.
    void Primitive(const json& primitive, aiMesh& out, std::vector<std::uint32_t>& corners,
                   unsigned materials) {
        OnlyMembers(primitive, {"mode", "material", "indices", "attributes"});
        // A missing mode means triangles in glTF.
        if (primitive.contains("mode") && primitive["mode"] != Triangles)
            throw NotOurs{};
        out.mMaterialIndex = static_cast<unsigned>(Index(Member(primitive, "material"), materials));
        const json& attributes = Member(primitive, "attributes");
        OnlyMembers(attributes, {"POSITION", "NORMAL", "TEXCOORD_0", "COLOR_0"});
        Data positions = Accessor(Member(attributes, "POSITION"), Float, "VEC3");
        std::size_t n = positions.count;
        // The count has to fit mNumVertices and the 32-bit corner indices.
        if (n == 0 || n > UINT32_MAX)
            throw NotOurs{};
        out.mNumVertices = static_cast<unsigned>(n);
        out.mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
        out.mVertices = new aiVector3D[n];
        // Read straight into Assimp's vectors, which works only while they are three packed
        // floats; an Assimp built for double precision would not fit. The same holds for the
        // normals and colours below.
        Fill(out.mVertices, positions.start, n * sizeof(aiVector3D));
        if (attributes.contains("NORMAL")) {
            Data normals = Accessor(attributes["NORMAL"], Float, "VEC3");
            // One index picks the same entry from every attribute, so a list of another length
            // would leave vertices without a value or with the wrong one.
            if (normals.count != n)
                throw NotOurs{};
            out.mNormals = new aiVector3D[n];
            Fill(out.mNormals, normals.start, n * sizeof(aiVector3D));
        }
        if (attributes.contains("COLOR_0")) {
            Data colors = Accessor(attributes["COLOR_0"], Float, "VEC4");
            if (colors.count != n)
                throw NotOurs{};
            out.mColors[0] = new aiColor4D[n];
            Fill(out.mColors[0], colors.start, n * sizeof(aiColor4D));
        }
        if (attributes.contains("TEXCOORD_0")) {
            Data uvs = Accessor(attributes["TEXCOORD_0"], Float, "VEC2");
            if (uvs.count != n)
                throw NotOurs{};
            out.mNumUVComponents[0] = 2;
            out.mTextureCoords[0] = new aiVector3D[n];
            // The file holds two floats for each vertex but aiVector3D holds three, so these
            // cannot be read in place. A pair (0.5, 0.25) ends up as (0.5, 0.75, 0).
            std::vector<float> uv(2 * n);
            Fill(uv.data(), uvs.start, uv.size() * sizeof(float));
            // glTF's images start at the top, Assimp's texture coordinates at the bottom.
            for (std::size_t v = 0; v < n; ++v)
                out.mTextureCoords[0][v] = aiVector3D(uv[2 * v], 1 - uv[2 * v + 1], 0);
        }
        // Primitives without indices are refused, as Member throws when there are none.
        const json& indices = Member(primitive, "indices");
        const json& kind = Member(Element(gltf_, "accessors", indices), "componentType");
        // A component type that is no integer becomes 0, which matches none of the three and is
        // refused.
        int type = kind.is_number_integer() ? kind.get<int>() : 0;
        if (type != UnsignedInt && type != UnsignedShort && type != UnsignedByte)
            throw NotOurs{};
        Data corners3 = Accessor(indices, type, "SCALAR");
        if (corners3.count == 0 || corners3.count % 3 != 0)
            throw NotOurs{};
        corners.resize(corners3.count);
        if (type == UnsignedInt) {
            Fill(corners.data(), corners3.start, corners3.count * 4);
        } else if (type == UnsignedShort) {
            // Narrow indices are read at their own width first, then widened one by one by the
            // copy.
            std::vector<std::uint16_t> narrow(corners3.count);
            Fill(narrow.data(), corners3.start, narrow.size() * 2);
            std::copy(narrow.begin(), narrow.end(), corners.begin());
        } else {
            std::vector<std::uint8_t> narrow(corners3.count);
            Fill(narrow.data(), corners3.start, narrow.size());
            std::copy(narrow.begin(), narrow.end(), corners.begin());
        }
        // Assimp drops a triangle with a corner outside the mesh, and says so: it reads those.
        for (std::uint32_t c : corners) {
            if (c >= n)
                throw NotOurs{};
        }
    }

    // Builds the node and, by recursion, everything below it. The caller takes ownership of the
    // pointer returned; `parent` is only noted and does not yet know the new node.
    aiNode* Node(const json& index, aiNode* parent) {
        std::size_t at = Index(index, visited_.size());
        // A node under two parents or under itself is Assimp's to sort out.
        if (visited_[at])
            throw NotOurs{};
        // Marked before the children are read, so a loop is caught: if node 0 lists 1 and node 1
        // lists 0, the second visit to 0 throws.
        visited_[at] = true;
        const json& node = gltf_["nodes"][at];
        // Translation, rotation and scale members are refused; a placement must come as a matrix.
        // Without one the transformation stays the identity.
        OnlyMembers(node, {"name", "children", "mesh", "matrix"});
        const json& name = Member(node, "name");
        if (!name.is_string())
            throw NotOurs{};
        auto out = std::make_unique<aiNode>(name.get<std::string>());
        out->mParent = parent;
        if (node.contains("matrix")) {
            // glTF's matrices are by column, Assimp's by row.
            auto m = Numbers<16>(node["matrix"]);
            // The translation in m[12], m[13] and m[14] thus ends up in the last column of the
            // first three rows.
            out->mTransformation = aiMatrix4x4(m[0], m[4], m[8], m[12], m[1], m[5], m[9], m[13],
                                               m[2], m[6], m[10], m[14], m[3], m[7], m[11], m[15]);
        }
        if (node.contains("mesh")) {
            // firstPart_ has one entry for each glTF mesh. One that starts at 3 and has 3
            // primitives gives this node the meshes 3, 4 and 5.
            std::size_t mesh = Index(node["mesh"], firstPart_.size());
            std::size_t parts = gltf_["meshes"][mesh]["primitives"].size();
            out->mNumMeshes = static_cast<unsigned>(parts);
            out->mMeshes = new unsigned[parts];
            for (std::size_t i = 0; i < parts; ++i)
                out->mMeshes[i] = firstPart_[mesh] + static_cast<unsigned>(i);
        }
        if (node.contains("children")) {
            const json& children = node["children"];
            if (!children.is_array())
                throw NotOurs{};
            // Finished children belong to nobody until addChildren hands them to `out`. If a later
            // sibling throws, the earlier ones are deleted here, while `out` frees itself.
            std::vector<aiNode*> made;
            try {
                for (const json& child : children)
                    made.push_back(Node(child, out.get()));
            } catch (...) {
                for (aiNode* child : made)
                    delete child;
                throw;
            }
            if (!made.empty())
                out->addChildren(static_cast<unsigned>(made.size()), made.data());
        }
        return out.release();
    }

    const std::filesystem::path& file_;
    const json& gltf_;
    std::ifstream buffer_;
    std::size_t bufferSize_ = 0;
    std::vector<unsigned> firstPart_;  ///< by glTF mesh: its first primitive's mesh
    std::vector<bool> visited_;
};

}  // namespace

// Returns null when the extension is not exactly ".gltf" (capitals do not match), when the file
// cannot be opened or is not JSON, and when it falls outside the subset. A DataError from the
// Reader passes through to the caller.
std::unique_ptr<GltfScene> ReadGltf(const std::filesystem::path& file) {
    if (file.extension() != ".gltf")
        return nullptr;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return nullptr;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // With exceptions switched off, broken JSON comes back as a discarded value instead of a
    // throw.
    json gltf = json::parse(text, nullptr, false);
    if (gltf.is_discarded())
        return nullptr;
    try {
        // The Reader lasts only for this expression, while the path and the JSON it refers to live
        // longer. The scene it returns holds copies and needs neither.
        return Reader(file, gltf).Read();
    } catch (const NotOurs&) {
        return nullptr;
    }
}

}  // namespace crumple::platform
