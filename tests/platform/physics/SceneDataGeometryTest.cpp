/*
 * Checks that geometry worked out straight from scene data agrees with the scene that would be
 * built from it. Each test writes its objects as a JSON scene file into a temporary folder, loads
 * it through the app's asset library and hands the data to SceneDataGeometry. The drop test
 * compares with distances worked out by hand, the placement test with the transforms of the scene
 * really built from the same file.
 */
#include "platform/physics/SceneDataGeometry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/scene/AssetLibrary.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneData.h"
#include "platform/scene/SceneObject.h"
#include "support/TempDir.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

using platform::Vec3;

class SceneDataGeometryTest : public ::testing::Test {
protected:
    SceneDataGeometryTest() : app(assets.Path()) {}

    /// A scene file of these objects, under a name of its own: the library keeps what it read.
    std::shared_ptr<const platform::SceneData> Load(const std::string& objects) {
        // The counter gives Geometry1, Geometry2 and so on. The name is kept in the member, so a
        // test can afterwards build the scene it has just loaded.
        name = "Geometry" + std::to_string(++loaded);
        // The text lands inside the array brackets, so it may hold several objects separated by
        // commas, as the case with two boxes does.
        assets.Write("scenes/" + name + ".json", R"({"objects": [)" + objects + "]}");
        return app.app.Assets().LoadScene("scenes/" + name);
    }

    std::string name;
    int loaded = 0;

    // Must stay declared before app: members are built in this order, and app is given the
    // folder's path. It also makes the folder outlive the app.
    TempDir assets;
    TestApp app;
};

TEST_F(SceneDataGeometryTest, FindsTheSolidStaticColliderBelowAPointAsTheSceneWillBuildIt) {
    // The box is 2 m high, so at y = -1 its top lies at 0, which is 5 m below the point asked
    // about.
    const std::string box = R"({"type": "BoxCollider", "size": [10, 2, 10]})";
    // The other distances follow in the same way. Under the stretched parent the top is at -3 + 3
    // * 1 = 0, a drop of 5. The box on its side has its 2 m edge upright, so its top is at 1 and
    // the drop is 4. The low box of the pair has its top at -4, a drop of 9 and within reach, yet
    // the high one at 2 must win with 3.
    struct Case {
        const char* what;
        std::string floor;          ///< objects of the scene; a point at (0, 5, 0) looks down
        std::optional<float> drop;  ///< (m) to the first surface; none when nothing holds
    } cases[] = {
        {"a box", R"({"name": "F", "position": [0, -1, 0], "components": [)" + box + "]}", 5},
        {"a box under a stretched parent",
         R"({"name": "P", "position": [0, -3, 0], "scale": [1, 3, 1], "children": [
             {"name": "F", "components": [)" +
             box + "]}]}",
         5},
        {"a box turned on its side",
         R"({"name": "F", "rotation": [0, 0, 90], "components": [
             {"type": "BoxCollider", "size": [2, 10, 10]}]})",
         4},
        {"a box off to the side",
         R"({"name": "F", "position": [20, -1, 0], "components": [)" + box + "]}", std::nullopt},
        {"a box 20 m down",
         R"({"name": "F", "position": [0, -16, 0], "components": [)" + box + "]}", std::nullopt},
        {"a ball", R"({"name": "F", "position": [0, -1, 0], "components": [
             {"type": "SphereCollider", "radius": 1}]})",
         5},
        {"a mesh", R"({"name": "F", "components": [{"type": "MeshCollider",
             "vertices": [[-5, 0, -5], [5, 0, -5], [5, 0, 5], [-5, 0, 5]],
             "triangles": [0, 1, 2, 0, 2, 3]}]})",
         5},
        {"a trigger", R"({"name": "F", "position": [0, -1, 0], "components": [
             {"type": "BoxCollider", "size": [10, 2, 10], "isTrigger": true}]})",
         std::nullopt},
        {"a box on an inactive object",
         R"({"name": "P", "active": false, "children": [
             {"name": "F", "position": [0, -1, 0], "components": [)" +
             box + "]}]}",
         std::nullopt},
        {"a disabled box", R"({"name": "F", "position": [0, -1, 0], "components": [
             {"type": "BoxCollider", "size": [10, 2, 10], "enabled": false}]})",
         std::nullopt},
        {"a box of a moving body",
         R"({"name": "P", "components": [{"type": "Rigidbody"}], "children": [
             {"name": "F", "position": [0, -1, 0], "components": [)" +
             box + "]}]}",
         std::nullopt},
        {"a box scaled to nothing",
         R"({"name": "F", "position": [0, -1, 0], "scale": [0, 0, 0], "components": [)" + box +
             "]}",
         std::nullopt},
        {"the nearer of two boxes",
         R"({"name": "Low", "position": [0, -5, 0], "components": [)" + box +
             R"(]}, {"name": "High", "position": [0, 1, 0], "components": [)" + box + "]}",
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto data = Load(c.floor);
        platform::SceneDataGeometry geometry(*data, app.app.Assets());
        // The search reaches 10 m down. The box at y = -16 has its top at -15, 20 m below the
        // point, and so counts as nothing.
        std::optional<float> drop = geometry.DropBelow({0, 5, 0}, 10);
        // Fatal on purpose: a mismatch ends the test before the next lines dereference an optional
        // that may be empty.
        ASSERT_EQ(drop.has_value(), c.drop.has_value());
        if (drop) {
            EXPECT_NEAR(*drop, *c.drop, 1e-4f);
        }
    }
}

TEST_F(SceneDataGeometryTest, PlacesAnObjectWhereTheBuiltSceneStandsIt) {
    // Turns and uneven scales on two levels make C's place depend on how each parent's scale,
    // rotation and position are combined. B is easy to follow in height: A's turn about y and its
    // scale along x leave y alone, so B stands at 1 + 2 = 3.
    auto data = Load(R"({"name": "A", "position": [3, 1, -2], "rotation": [0, 90, 0],
        "scale": [2, 1, 1], "children": [{"name": "B", "position": [1, 2, 3],
            "rotation": [30, 0, 10], "scale": [1, 0.5, 1],
            "children": [{"name": "C", "position": [0, 4, -1]}]}]})");
    platform::SceneDataGeometry geometry(*data, app.app.Assets());
    // Builds the very file that Load wrote last, so both sides start from the same data.
    platform::Scene& scene = app.app.LoadSceneNow(name);
    for (const char* path : {"A", "A/B", "A/B/C"}) {
        Vec3 expected = scene.Find(path)->GetTransform().Position();
        // The path that finds the built object must also resolve in the data, since the result is
        // dereferenced.
        Vec3 placed = geometry.WorldPosition(*data->Resolve(path));
        EXPECT_NEAR(placed.x, expected.x, 1e-4f) << path;
        EXPECT_NEAR(placed.y, expected.y, 1e-4f) << path;
        EXPECT_NEAR(placed.z, expected.z, 1e-4f) << path;
    }
}

}  // namespace
}  // namespace crumple::testing
