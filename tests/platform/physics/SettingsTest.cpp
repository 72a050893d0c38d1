/*
 * Checks physics data as it comes from JSON: the settings file, layer masks, the test arena and
 * the collider and body components in scenes. Most tests write files into a temporary directory,
 * start a TestApp on it and load them, so they do not depend on the repository's data; the
 * repository settings and the arena are tested as they are. Bad data must throw a DataError that
 * gives the JSON path of the offending value, and the tables compare that path exactly.
 */
#include "PhysicsFixture.h"

#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/scene/DataError.h"
#include "support/TempDir.h"

namespace crumple::testing {
namespace {

using platform::DataError;
using platform::PhysicsSettings;

// Fixes the layer numbers that PhysicsFixture repeats as constants. Changing them in the settings
// means changing both places.
TEST(PhysicsSettingsTest, TheRepositorySettingsNameTheLayersAndSeparateThem) {
    TestApp app;
    PhysicsSettings s = PhysicsSettings::Load(app.app.Assets());
    EXPECT_EQ(s.LayerNamed("Car"), 8);
    EXPECT_EQ(s.LayerNamed("Arena"), 9);
    EXPECT_EQ(s.LayerNamed("Pickup"), 10);
    EXPECT_EQ(s.LayerNamed("Detector"), 11);
    EXPECT_TRUE(s.LayersCollide(8, 8));
    EXPECT_TRUE(s.LayersCollide(8, 9));
    EXPECT_TRUE(s.LayersCollide(8, 10));
    // Asked in both orders, because the answer must not depend on which layer comes first.
    EXPECT_TRUE(s.LayersCollide(11, 10));
    EXPECT_TRUE(s.LayersCollide(10, 11));
    // Pickups are the one named layer a detector meets; it ignores the default layer, cars, the
    // arena and other detectors.
    for (int other : {0, 8, 9, 11})
        EXPECT_FALSE(s.LayersCollide(11, other)) << other;
    EXPECT_NEAR(s.gravity.y, -9.81f, 1e-6f);
}

TEST(PhysicsSettingsTest, WithoutAFileEveryLayerCollides) {
    TempDir dir;
    // The app reads from an empty directory, so Load finds no settings file and falls back to its
    // defaults.
    TestApp app(dir.Path());
    PhysicsSettings s = PhysicsSettings::Load(app.app.Assets());
    // Neither layer has a name here, and 31 is the highest one, so unnamed layers must collide
    // too.
    EXPECT_TRUE(s.LayersCollide(3, 31));
    EXPECT_EQ(s.LayerName(0), "Default");
}

TEST(PhysicsSettingsTest, BadContentNamesTheFileAndThePath) {
    // One broken settings text, the exact JSON path the error must give, and a piece of text its
    // reason must contain.
    struct Case {
        const char* json;
        const char* path;
        const char* reason;
    };
    // The path leads to the innermost bad value. In [["Car", "Boat"]] the unknown name is the
    // second entry of the first pair, hence /ignoredPairs/0/1. When two layers share a name, the
    // error points at the second, /layers/9, and its reason mentions the first. An empty path
    // means the document itself has the wrong type.
    const Case cases[] = {
        {R"([1, 2])", "", "expected an object"},
        {R"({"layers": [1, 2]})", "/layers", "expected an object"},
        {R"({"layers": {"40": "Boat"}})", "/layers/40", "0 to 31"},
        {R"({"layers": {"8": 3}})", "/layers/8", "expected a layer name"},
        {R"({"layers": {"8": "Car", "9": "Car"}})", "/layers/9", "already layer 8"},
        {R"({"layers": {"8": "Car"}, "ignoredPairs": [["Car", "Boat"]]})", "/ignoredPairs/0/1",
         "unknown layer 'Boat'"},
        {R"({"layers": {"8": "Car"}, "collidingPairs": [[8, 12]]})", "/collidingPairs/0/1",
         "unknown layer 12"},
        {R"({"ignoredPairs": [[0]]})", "/ignoredPairs/0", "pair of layers"},
        {R"({"ignoredPairs": {"0": 1}})", "/ignoredPairs", "array"},
        {R"({"gravity": "down"})", "/gravity", "three numbers"},
        {R"({"gravity": [0, -1e30, 0]})", "/gravity/1", "-1000 to 1000"},
        {R"({"gravity": [4294967305, 0, 0]})", "/gravity/0", "-1000 to 1000"},
        {R"({"friction": 1})", "/friction", "unknown setting"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        TestApp app(dir.Path());
        // Written after the app has started, because an app started on a broken file throws from
        // its constructor, as the next test shows. The explicit Load below then reads the new
        // file.
        auto file = dir.Write("settings/physics.json", c.json);
        try {
            PhysicsSettings::Load(app.app.Assets());
            // Reached only when Load accepts the bad text; without it such a case would pass
            // unnoticed.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const DataError& e) {
            EXPECT_EQ(e.File(), file.string()) << c.json;
            EXPECT_EQ(e.JsonPath(), c.path) << c.json;
            // The reason is searched for a fragment, so its wording can change around it, while
            // file and path must match exactly.
            EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST(PhysicsSettingsTest, TheGameCannotStartWithBrokenSettings) {
    TempDir dir;
    // The JSON itself is well formed, but layer 9 has no name, so the pair refers to an unknown
    // layer.
    dir.Write("settings/physics.json", R"({"layers": {"8": "Car"}, "ignoredPairs": [[8, 9]]})");
    // Every scene has a physics world, the first one included.
    EXPECT_THROW({ TestApp app(dir.Path()); }, DataError);
}

/// Holds a mask read from a data file.
class MaskHolder : public platform::Component {
public:
    platform::LayerMask mask;
    // Gives the member the name "mask" in data files; a component that leaves the field out keeps
    // the default.
    static void DescribeFields(platform::FieldList<MaskHolder>& f) {
        f.Field("mask", &MaskHolder::mask);
    }
};

TEST(LayerMaskTest, DataFilesWriteMasksAsLayerListsOrBits) {
    TempDir dir;
    // The list and the number describe the same mask: bit 8 is 256 and bit 9 is 512, together 768.
    dir.Write("scenes/Masks.json", R"({"objects": [
        {"name": "List", "components": [{"type": "MaskHolder", "mask": [8, 9]}]},
        {"name": "Bits", "components": [{"type": "MaskHolder", "mask": 768}]},
        {"name": "Plain", "components": [{"type": "MaskHolder"}]}]})");
    // Layer 40 is beyond the 32 layers a mask can hold. It is the second entry of the list, so the
    // path expected below ends in /mask/1.
    dir.Write("scenes/BadMask.json", R"({"objects": [
        {"name": "Bad", "components": [{"type": "MaskHolder", "mask": [8, 40]}]}]})");
    TestApp app(dir.Path());
    // The type must be registered before a scene that names it is loaded.
    app.app.Registry().Register<MaskHolder>("MaskHolder");

    auto& scene = app.app.LoadSceneNow("Masks");
    // Finds the object and its component without checking for null, so the name must be one from
    // the scene above.
    auto maskOf = [&](const char* name) {
        return scene.Find(name)->GetComponent<MaskHolder>()->mask;
    };
    EXPECT_EQ(maskOf("List"), platform::LayerMask::Of({8, 9}));
    EXPECT_EQ(maskOf("Bits"), platform::LayerMask::Of({8, 9}));
    // A mask left out of the data contains every layer, here shown by the highest one.
    EXPECT_TRUE(maskOf("Plain").Contains(31));
    EXPECT_FALSE(maskOf("List").Contains(10));
    try {
        app.app.LoadSceneNow("BadMask");
        ADD_FAILURE() << "accepted layer 40";
    } catch (const DataError& e) {
        EXPECT_EQ(e.JsonPath(), "/objects/0/components/0/mask/1");
    }
}

class TestArenaTest : public PhysicsFixture {};

TEST_F(TestArenaTest, TheArenaIsAWalledFloorOnTheArenaLayer) {
    // Replaces the fixture's empty scene; World() and Scene() refer to the arena from here on.
    app.app.LoadSceneNow("TestArena");
    auto down = World().Raycast({0, 10, 0}, {0, -1, 0}, 20);
    ASSERT_TRUE(down);
    EXPECT_NEAR(down->point.y, 0, 1e-3f);
    EXPECT_EQ(down->collider->Object().Layer(), ArenaLayer);
    // Cast at y = 1, above the floor, so only a wall can stop the rays. Inner faces 50 away on
    // four sides make an arena of 100 by 100.
    for (platform::Vec3 direction : {platform::Vec3{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}}) {
        auto wall = World().Raycast({0, 1, 0}, direction, 200);
        ASSERT_TRUE(wall);
        EXPECT_NEAR(wall->distance, 50, 1e-2f);
    }
    auto* floor = Scene().Find("Arena/Floor")->GetComponent<platform::Collider>();
    std::vector<platform::Vec3> triangles;
    // The floor is a box: 6 faces of 2 triangles with 3 corners each give 36 points.
    floor->AppendWorldTriangles(triangles);
    ASSERT_EQ(triangles.size(), 36u);
    // Wound counter-clockwise seen from outside: the upward faces are the top at y = 0.
    int up = 0;
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        // For corners running counter-clockwise seen from outside, the cross product of two edges
        // points outward. The two triangles of the top face thus give a positive y, the bottom
        // ones a negative y and the sides none, so reversed winding would make the bottom at y =
        // -2 fail the height check.
        platform::Vec3 n = Cross(triangles[i + 1] - triangles[i], triangles[i + 2] - triangles[i]);
        if (n.y > 0) {
            ++up;
            for (std::size_t k = i; k < i + 3; ++k)
                EXPECT_NEAR(triangles[k].y, 0, 1e-4f);
        }
    }
    EXPECT_EQ(up, 2);
}

}  // namespace
}  // namespace crumple::testing

namespace crumple::testing {
namespace {

TEST(PhysicsComponentsTest, DataFilesBuildBodiesAndMeshes) {
    TempDir dir;
    // The crate's box is 2 high with its centre raised by 1, so it reaches from 0 to 2 above the
    // object's origin. The rock's lowest vertices are also at its origin's height. Both should
    // therefore come to rest with their objects at y = 0 on the ground mesh.
    dir.Write("scenes/Yard.json", R"({"objects": [
        {"name": "Ground", "components": [{"type": "MeshCollider",
            "vertices": [[-10, 0, -10], [10, 0, -10], [10, 0, 10], [-10, 0, 10]],
            "triangles": [0, 2, 1, 0, 3, 2]}]},
        {"name": "Crate", "position": [0, 3, 0], "components": [
            {"type": "Rigidbody", "mass": 20, "drag": 0.1, "angularDrag": 0.2,
             "useGravity": true, "isKinematic": false, "freezeRotation": true,
             "centerOfMass": [0, 0, 0]},
            {"type": "BoxCollider", "size": [1, 2, 1], "center": [0, 1, 0], "isTrigger": false}]},
        {"name": "Rock", "position": [4, 3, 0], "components": [
            {"type": "Rigidbody", "mass": 5},
            {"type": "MeshCollider", "convex": true,
             "vertices": [[-1, 0, -1], [1, 0, -1], [0, 0, 1], [0, 1, 0]],
             "triangles": [0, 1, 2, 0, 3, 1, 1, 3, 2, 2, 3, 0]}]},
        {"name": "Bell", "position": [-4, 0, 0], "components": [
            {"type": "SphereCollider", "radius": 2, "isTrigger": true}]}]})");
    TestApp app(dir.Path());
    platform::Scene& scene = app.app.LoadSceneNow("Yard");
    auto* crate = scene.Find("Crate")->GetComponent<platform::Rigidbody>();
    EXPECT_EQ(crate->mass, 20);
    EXPECT_TRUE(crate->freezeRotation);

    // Three seconds are enough for both bodies to fall 3 units and settle.
    app.RunFor(3, 0.02f);
    // The crate's box sits on its object's origin; the rock rests on its flat base.
    EXPECT_NEAR(scene.Find("Crate")->GetTransform().Position().y, 0, 0.03f);
    EXPECT_NEAR(scene.Find("Rock")->GetTransform().Position().y, 0, 0.05f);
    auto* world = platform::PhysicsWorld::Of(scene);
    // The small sphere is above the ground and well inside the bell's radius of 2, so the bell is
    // the one result. No trigger option is given, which shows that overlap queries include
    // triggers by default, unlike raycasts.
    auto bell = world->OverlapSphere({-4, 1, 0}, 0.1f);
    ASSERT_EQ(bell.size(), 1u);
    EXPECT_TRUE(bell.front()->isTrigger);
}

TEST(PhysicsComponentsTest, BodiesAndMeshesBulletCannotUseAreRefusedAtLoad) {
    // Holds one component's JSON; jsonPath starts at the component list, and the loop puts the
    // scene's part in front of it.
    struct Case {
        const char* name;
        const char* components;
        const char* jsonPath;
        const char* reason;
    };
    // Two indices do not make a triangle, so that error names the whole list. With three vertices
    // the valid indices are 0 to 2, so index 3 is reported at its own place, /0/triangles/2.
    const Case cases[] = {
        {"zero mass", R"({"type": "Rigidbody", "mass": 0})", "/0/mass", "above 0"},
        {"negative drag", R"({"type": "Rigidbody", "drag": -1})", "/0/drag", "at least 0"},
        {"negative box", R"({"type": "BoxCollider", "size": [1, -2, 1]})", "/0/size/1",
         "at least 0"},
        {"huge sphere", R"({"type": "SphereCollider", "radius": 1e12})", "/0/radius", "0 to"},
        {"broken triangle",
         R"({"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]],
             "triangles": [0, 1]})",
         "/0/triangles", "three vertex indices"},
        {"missing vertex",
         R"({"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]],
             "triangles": [0, 1, 3]})",
         "/0/triangles/2", "no vertex 3"},
    };
    for (const Case& c : cases) {
        // Adds the case's name to any failure inside the loop, since the checks are shared by all
        // cases.
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Wraps the component in a scene with one object, so it is always component 0 of object 0.
        dir.Write("scenes/Bad.json", std::string(R"({"objects": [{"name": "A", "components": [)") +
                                         c.components + "]}]}");
        TestApp app(dir.Path());
        try {
            app.app.LoadSceneNow("Bad");
            ADD_FAILURE() << "loaded";
        } catch (const DataError& e) {
            EXPECT_EQ(e.JsonPath(), std::string("/objects/0/components") + c.jsonPath);
            EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace crumple::testing
