/*
 * Holds the game's own glTF reader to Assimp: a model loaded through each must give the same tree,
 * down to the bits of its floats. TreeComparison walks two such trees in step and remembers which
 * meshes it has already paired, so one instance serves one pair of models. The second test starts
 * from a shipped model, writes altered copies into a temporary folder and loads them without
 * naming a reader. There it checks the placed node, or the DataError that a damaged copy must
 * raise.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/render/model/ModelLoader.h"
#include "platform/scene/DataError.h"
#include "support/TempDir.h"

namespace crumple::platform {
namespace {

std::filesystem::path Shipped(const std::string& relative) {
    return std::filesystem::path(CRUMPLE_ASSET_DIR) / relative;
}

// Binary mode keeps each byte as it is on disk, which matters because the .bin and .png files are
// read through here too. A file that does not open yields an empty string.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The sizes are compared first, so memcmp does not read past the shorter vector. Comparing bytes
// is stricter than ==: 0.0 and -0.0 differ, while two NaNs of the same bits match.
template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Goes component by component through the float overload, so any padding in Vec3 would not count.
bool SameBits(const Vec3& a, const Vec3& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

/// Compares two trees read from one file, node by node, bit for bit, and that they share meshes
/// between nodes alike.
class TreeComparison {
public:
    // Own and Assimp nodes are matched by position among their siblings, so the order of children
    // counts too. A failed ASSERT leaves only the call it stands in; the caller's loop goes on to
    // the next sibling.
    void Compare(const ModelNode& own, const ModelNode& assimp) {
        SCOPED_TRACE(own.name);
        ASSERT_EQ(own.name, assimp.name);
        EXPECT_TRUE(SameBits(own.position, assimp.position)) << "position";
        EXPECT_TRUE(SameBits(own.scale, assimp.scale)) << "scale";
        EXPECT_TRUE(SameBits(own.rotation.x, assimp.rotation.x) &&
                    SameBits(own.rotation.y, assimp.rotation.y) &&
                    SameBits(own.rotation.z, assimp.rotation.z) &&
                    SameBits(own.rotation.w, assimp.rotation.w))
            << "rotation";
        // Both nodes have a mesh or neither has, which lets the block below dereference
        // assimp.mesh after testing only own.mesh.
        ASSERT_EQ(own.mesh == nullptr, assimp.mesh == nullptr);
        if (own.mesh) {
            // The first visit to an own mesh records its Assimp partner, and only then are the
            // contents compared. On a later visit try_emplace keeps the old partner: if two nodes
            // share one own mesh but Assimp gives them N1 and then N2, the second node fails here.
            auto [pair, fresh] = meshes_.try_emplace(own.mesh.get(), assimp.mesh.get());
            EXPECT_EQ(pair->second, assimp.mesh.get()) << "shared alike";
            if (fresh) {
                const Mesh &a = *own.mesh, &b = *assimp.mesh;
                EXPECT_EQ(a.name, b.name);
                EXPECT_TRUE(SameBits(a.Vertices(), b.Vertices())) << "vertices";
                EXPECT_TRUE(SameBits(a.Normals(), b.Normals())) << "normals";
                EXPECT_TRUE(SameBits(a.Colors(), b.Colors())) << "colours";
                EXPECT_TRUE(SameBits(a.Uvs(), b.Uvs())) << "texture coordinates";
                EXPECT_EQ(a.Triangles(), b.Triangles());
                // The counts must agree before the loop uses a's index on b.
                ASSERT_EQ(a.SubMeshes().size(), b.SubMeshes().size());
                for (std::size_t i = 0; i < a.SubMeshes().size(); ++i) {
                    EXPECT_EQ(a.SubMeshes()[i].indexStart, b.SubMeshes()[i].indexStart);
                    EXPECT_EQ(a.SubMeshes()[i].indexCount, b.SubMeshes()[i].indexCount);
                }
            }
        }
        ASSERT_EQ(own.materials.size(), assimp.materials.size());
        for (std::size_t i = 0; i < own.materials.size(); ++i) {
            const Material &a = *own.materials[i], &b = *assimp.materials[i];
            SCOPED_TRACE(a.name);
            EXPECT_EQ(a.name, b.name);
            EXPECT_EQ(a.paintable, b.paintable);
            EXPECT_EQ(a.unlit, b.unlit);
            EXPECT_EQ(a.blend, b.blend);
            EXPECT_EQ(a.vertexColors, b.vertexColors);
            // Whether a colour is set is compared apart from its value, so a colour that only one
            // reader sets shows even where GetColor answers alike for both.
            for (const char* property : {Material::BaseColor, "_EmissionColor"}) {
                EXPECT_EQ(a.HasColor(property), b.HasColor(property)) << property;
                Color ca = a.GetColor(property), cb = b.GetColor(property);
                EXPECT_TRUE(SameBits(ca.r, cb.r) && SameBits(ca.g, cb.g) && SameBits(ca.b, cb.b) &&
                            SameBits(ca.a, cb.a))
                    << property;
            }
            // Only the name and size of a texture are compared, since the test loads both models
            // with TexturePixels::Skipped.
            ASSERT_EQ(a.texture == nullptr, b.texture == nullptr);
            if (a.texture) {
                EXPECT_EQ(a.texture->name, b.texture->name);
                EXPECT_EQ(a.texture->width, b.texture->width);
                EXPECT_EQ(a.texture->height, b.texture->height);
            }
        }
        ASSERT_EQ(own.children.size(), assimp.children.size());
        for (std::size_t i = 0; i < own.children.size(); ++i)
            Compare(own.children[i], assimp.children[i]);
    }

private:
    // Own mesh to its Assimp partner, filled as the walk goes. The pointers are bare, so both
    // models must outlive the comparison.
    std::map<const Mesh*, const Mesh*> meshes_;
};

TEST(GltfReaderTest, EveryShippedModelReadsBitForBitAsAssimpReadsIt) {
    int models = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Shipped("models"))) {
        if (entry.path().extension() != ".gltf")
            continue;
        SCOPED_TRACE(entry.path().string());
        ++models;
        ModelPtr own = LoadModelFile(entry.path(), TexturePixels::Skipped, ModelReader::Own);
        ModelPtr assimp = LoadModelFile(entry.path(), TexturePixels::Skipped, ModelReader::Assimp);
        // Each model gets a new TreeComparison. Its map holds addresses, and a later model's
        // meshes may be given the same ones once these are released.
        TreeComparison().Compare(own->root, assimp->root);
    }
    // Without this, a folder holding no .gltf would pass with nothing compared.
    EXPECT_GT(models, 0);
}

// What the game's reader does not read (a node placed by translation here) or finds wrong is
// read by Assimp, which says what is wrong, naming the file; a buffer cut short the reader
// names itself.
TEST(GltfReaderTest, AFileItDoesNotReadOrFindsWrongIsLeftToAssimp) {
    testing::TempDir dir;
    const std::string gltf = ReadText(Shipped("models/weapons/StunBeam.gltf"));
    const std::string bin = ReadText(Shipped("models/weapons/StunBeam.bin"));
    dir.Write("BeamBolt.png", ReadText(Shipped("models/weapons/BeamBolt.png")));
    nlohmann::json model = nlohmann::json::parse(gltf);
    // Accessor 4 is taken to hold the corner indices. The byteOffset of its view, 0 when absent as
    // in glTF, is where they begin in the .bin, provided the accessor adds no offset of its own.
    const std::size_t indexView = model["accessors"][4]["bufferView"].get<std::size_t>();
    const std::size_t indexStart = model["bufferViews"][indexView].value("byteOffset", 0u);
    // Works on a copy, so the shared model stays unaltered for the next case, and points the
    // copy's buffer at a .bin of its own name. With empty data no .bin is written, and the .gltf
    // then refers to a file that is not there.
    auto write = [&](const std::string& name, const nlohmann::json& json, const std::string& data) {
        nlohmann::json named = json;
        named["buffers"][0]["uri"] = name + ".bin";
        if (!data.empty())
            dir.Write(name + ".bin", data);
        return dir.Write(name + ".gltf", named.dump());
    };

    nlohmann::json moved = model;
    moved["nodes"][1]["translation"] = {0, 2, 0};
    ModelPtr placed = LoadModelFile(write("Moved", moved, bin));
    ASSERT_EQ(placed->root.children.size(), 1u);
    EXPECT_FLOAT_EQ(placed->root.children[0].position.y, 2) << "read, by Assimp";

    // The first 24 indices, taken as 4 bytes each, become 1000. With indexStart at 600 that
    // overwrites bytes 600 to 695.
    std::string outside = bin;
    const std::uint32_t far = 1000;
    for (std::size_t i = 0; i < 24; ++i)
        std::memcpy(outside.data() + indexStart + 4 * i, &far, 4);
    struct Case {
        const char* name;
        nlohmann::json json;
        std::string bin;
        std::string fault;  ///< what the message says, when the reader says it itself
    };
    // CutShort keeps the first half of the data while the JSON still states the full length: a
    // .bin of 700 bytes is cut to 350, and the message must say that it holds 350 bytes of the
    // 700.
    const Case cases[] = {
        {"CutShort", model, bin.substr(0, bin.size() / 2),
         "holds " + std::to_string(bin.size() / 2) + " bytes of the " + std::to_string(bin.size())},
        {"CornersOutside", model, outside, ""},
        {"NoBuffer", model, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::path file = write(c.name, c.json, c.bin);
        // ADD_FAILURE is reached only when the load returns. An exception other than DataError is
        // not caught here, and googletest reports it as a failure.
        try {
            LoadModelFile(file);
            ADD_FAILURE() << "loaded";
        } catch (const DataError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(file.filename().string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.fault), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace crumple::platform
