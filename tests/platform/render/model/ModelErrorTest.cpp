/*
 * Checks that a model which cannot be loaded raises a DataError naming the file and the fault.
 * Most tests write small models into the fixture's temporary folder and load them through the
 * ModelLibrary that belongs to the fixture's AssetLibrary; one reads a shipped model directly to
 * compare loading with and without texture pixels. The last test goes one level up, to scene
 * templates that refer to a model or to a node inside it, and expects the fault when the template
 * loads.
 */
#include <gtest/gtest.h>

#include <map>

#include "TinyGltf.h"
#include "platform/app/PlatformComponents.h"
#include "platform/render/model/ModelLibrary.h"
#include "platform/render/model/ModelLoader.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/DataError.h"
#include "support/TempDir.h"

namespace crumple::platform {
namespace {

using testing::TempDir;
using testing::WriteTriangleModel;

class ModelErrorTest : public ::testing::Test {
protected:
    // Registration serves the templates of the last test, whose objects carry Model and
    // WheelVisual components.
    ModelErrorTest() : assets(dir.Path(), registry) { RegisterPlatformComponents(registry); }

    /// The message of the DataError that loading `path` throws.
    std::string ErrorOf(const std::string& path) {
        // A load that succeeds gives "(no error)", which holds none of the names or faults the
        // tests search for, so their checks fail and can print it.
        try {
            ModelLibrary::Of(assets).Load(path);
        } catch (const DataError& e) {
            return e.what();
        }
        return "(no error)";
    }

    // The order of these three matters: members are built as declared, and assets is constructed
    // from the folder's path and the registry. They are destroyed in reverse, so assets goes
    // first.
    TempDir dir;
    ComponentRegistry registry;
    AssetLibrary assets;
};

TEST_F(ModelErrorTest, AGoodModelLoadsWithItsTree) {
    WriteTriangleModel(dir, "models/Tri.gltf");
    ModelPtr model = ModelLibrary::Of(assets).Load("models/Tri.gltf");
    const ModelNode* part = model->root.Find("Part");
    // Stops the test before the lines below dereference the node or its mesh.
    ASSERT_TRUE(part && part->mesh);
    EXPECT_EQ(part->mesh->VertexCount(), 3u);
    EXPECT_FLOAT_EQ(part->position.y, 2);
    // Compares the pointers, not the contents: a second load of the same path must hand back the
    // very same model.
    EXPECT_EQ(ModelLibrary::Of(assets).Load("models/Tri.gltf"), model) << "loaded once";
}

TEST_F(ModelErrorTest, BadFilesNameTheFileAndTheFault) {
    // The triangle has vertices 0 to 2, so 7 names none of them. The next two models pass 2, which
    // leaves the texture as their only fault.
    WriteTriangleModel(dir, "models/BadIndex.gltf", 7);
    WriteTriangleModel(dir, "models/NoTexture.gltf", 2, "missing.png");
    WriteTriangleModel(dir, "models/JunkTexture.gltf", 2, "junk.png");
    dir.Write("models/junk.png", "this is not a picture");
    // The JSON breaks off inside the nodes array, so it cannot be parsed at all.
    dir.Write("models/Broken.gltf", "{ \"asset\": { \"version\": \"2.0\" }, \"nodes\": [ oops");
    struct Case {
        const char* path;
        const char* file;
        const char* fault;
    };
    // Each row gives the path to load, the file the message must name and the words that tell the
    // fault. The last path climbs out of the folder and must be refused for that, not reported as
    // a missing file.
    const Case cases[] = {
        {"models/Missing.gltf", "Missing.gltf", "missing"},
        {"models/Broken.gltf", "Broken.gltf", "not a readable model"},
        // The importer drops triangles with out-of-range corners; a mesh left empty is refused.
        {"models/BadIndex.gltf", "BadIndex.gltf", "Mesh \"Tri\" has no faces"},
        {"models/NoTexture.gltf", "NoTexture.gltf", "texture 'missing.png' is missing"},
        {"models/JunkTexture.gltf", "JunkTexture.gltf", "texture 'junk.png' does not decode"},
        {"../outside.gltf", "outside.gltf", "inside the assets folder"},
    };
    for (const Case& c : cases) {
        std::string message = ErrorOf(c.path);
        EXPECT_NE(message.find(c.file), std::string::npos) << c.path << ": " << message;
        EXPECT_NE(message.find(c.fault), std::string::npos) << c.path << ": " << message;
    }
}

// A run that never draws loads its models without their textures' pixels, and still refuses
// the pictures that are not pictures.
TEST_F(ModelErrorTest, TexturesLoadedWithoutPixelsKeepTheirSizeAndAreStillChecked) {
    auto arena = std::filesystem::path(CRUMPLE_ASSET_DIR) / "models/arena/Arena.gltf";
    // Keyed by texture name, with bare pointers into the two models, so full and bare must stay
    // alive until the comparison is done.
    std::map<std::string, const Texture*> decoded, skipped;
    ModelPtr full = LoadModelFile(arena);
    ModelPtr bare = LoadModelFile(arena, TexturePixels::Skipped);
    // Walks the tree with its own stack, since a lambda cannot simply call itself. A texture used
    // by several materials ends up as one entry, and the order of the visits does not affect the
    // map.
    auto gather = [](const ModelNode& root, std::map<std::string, const Texture*>& out) {
        std::vector<const ModelNode*> open = {&root};
        while (!open.empty()) {
            const ModelNode* node = open.back();
            open.pop_back();
            for (const MaterialPtr& m : node->materials) {
                if (m->texture)
                    out[m->texture->name] = m->texture.get();
            }
            for (const ModelNode& child : node->children)
                open.push_back(&child);
        }
    };
    gather(full->root, decoded);
    gather(bare->root, skipped);
    ASSERT_FALSE(decoded.empty());
    // With equal counts, and at() below throwing for a name that is absent, the two loads must
    // have the same set of texture names.
    ASSERT_EQ(skipped.size(), decoded.size());
    for (const auto& [name, texture] : decoded) {
        const Texture* without = skipped.at(name);
        EXPECT_EQ(without->width, texture->width) << name;
        EXPECT_EQ(without->height, texture->height) << name;
        EXPECT_FALSE(texture->rgba.empty()) << name;
        EXPECT_TRUE(without->rgba.empty()) << name;
    }

    WriteTriangleModel(dir, "models/JunkTexture.gltf", 2, "junk.png");
    dir.Write("models/junk.png", "this is not a picture");
    // Must come before the load. ErrorOf asks for the library of the same assets, so the setting
    // applies to the load it makes.
    ModelLibrary::Of(assets).SetTexturePixels(TexturePixels::Skipped);
    EXPECT_NE(ErrorOf("models/JunkTexture.gltf").find("texture 'junk.png' does not decode"),
              std::string::npos);
}

TEST_F(ModelErrorTest, ATemplateWithABadModelOrNodeFailsWhenItLoads) {
    WriteTriangleModel(dir, "models/Tri.gltf");
    // Each raw string ends inside an open JSON quote, which the next piece closes, so model and
    // node go in unescaped and must hold no quotes or backslashes.
    auto templateWith = [&](const std::string& model, const std::string& node) {
        return R"({"objects": [{"name": "Car", "children": [
            {"name": "Visual", "components": [{"type": "Model", "model": ")" +
               model + R"("}]},
            {"name": "Wheel", "components": [{"type": "WheelVisual", "visual": ")" +
               node + R"("}]}
        ]}]})";
    };
    dir.Write("templates/Good.json", templateWith("models/Tri.gltf", "Car/Visual/Part"));
    // Car and Visual are objects of the template, and the rest of the path is looked up inside the
    // model. That is why the message expected below names only 'Wheels/FL'.
    dir.Write("templates/NoNode.json", templateWith("models/Tri.gltf", "Car/Visual/Wheels/FL"));
    dir.Write("templates/NoModel.json", templateWith("models/Gone.gltf", "Car/Visual"));
    EXPECT_NO_THROW(assets.LoadTemplate("templates/Good"));
    try {
        assets.LoadTemplate("templates/NoNode");
        ADD_FAILURE() << "a missing node loaded";
    } catch (const DataError& e) {
        // File() must be the template that holds the reference; what is wrong with it stands in
        // Reason().
        EXPECT_NE(e.File().find("NoNode.json"), std::string::npos);
        EXPECT_NE(e.Reason().find("has no node 'Wheels/FL'"), std::string::npos) << e.what();
    }
    try {
        assets.LoadTemplate("templates/NoModel");
        ADD_FAILURE() << "a missing model loaded";
    } catch (const DataError& e) {
        // Here too the template is the file at fault, although it is the model that is missing;
        // the model's name belongs in the reason.
        EXPECT_NE(e.File().find("NoModel.json"), std::string::npos);
        EXPECT_NE(e.Reason().find("Gone.gltf"), std::string::npos) << e.what();
        EXPECT_NE(e.Reason().find("missing"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace crumple::platform
