/*
 * Follows navigation from JSON files to a working agent: settings and scenes are loaded through
 * the app, colliders become a mesh, and agents plan on it. Two tests write their own small arena
 * into a temporary folder, one uses the app's default assets, and the last feeds broken settings
 * to the loader. Files are written before the call that reads them, and the folder is declared
 * before the app so that it is removed after the app is gone.
 */
#include <gtest/gtest.h>

#include "NavTestGeometry.h"
#include "platform/app/PlatformComponents.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/scene/DataError.h"
#include "support/TempDir.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

using platform::DataError;
using platform::NavMeshAgent;
using platform::NavMeshBuildSettings;
using platform::NavMeshSystem;
using platform::Vec3;

constexpr Vec3 Reach = {2, 1, 2};

// Beside the floor and its wall lie four 10 m slabs the mesh must leave out: one on a layer the
// settings do not drive on, one carried by a Rigidbody, a trigger and a disabled collider.
constexpr const char* ArenaScene = R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
    {"name": "Wall", "position": [0, 1.5, 0],
     "components": [{"type": "BoxCollider", "size": [20, 3, 2]}]},
    {"name": "Decor", "layer": 9, "position": [60, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
    {"name": "Crate", "position": [-60, -0.5, 0],
     "components": [{"type": "Rigidbody", "isKinematic": true},
                    {"type": "BoxCollider", "size": [10, 1, 10]}]},
    {"name": "Zone", "position": [0, -0.5, 60],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [10, 1, 10]}]},
    {"name": "Off", "position": [0, -0.5, -60],
     "components": [{"type": "BoxCollider", "enabled": false, "size": [10, 1, 10]}]},
    {"name": "Hunter", "position": [0, 0.5, -10],
     "components": [{"type": "NavMeshAgent", "radius": 1, "height": 1, "speed": 4,
                     "angularSpeed": 100000, "acceleration": 100000, "avoidancePriority": 99}]}
]})";

// The settings allow layer 0 alone. The floor and the wall name no layer and are accepted, while
// the slab on layer 9 is turned away.
TEST(NavSceneTest, ALoadedSceneBuildsItsMeshFromStaticWalkableColliders) {
    TempDir assets;
    assets.Write("settings/navigation.json", R"({"walkableLayers": [0]})");
    assets.Write("scenes/Arena.json", ArenaScene);
    TestApp app(assets.Path());
    auto& scene = app.app.LoadSceneNow("Arena");

    auto* system = NavMeshSystem::Of(scene);
    ASSERT_NE(system, nullptr);
    const auto* mesh = system->Mesh();
    ASSERT_NE(mesh, nullptr);
    // Two boxes of 12 triangles with 3 points each make 2 * 36 = 72 points. The wall is counted
    // too, since it has to be in the build to block the way, and a single slab slipping in would
    // raise the total to 108.
    EXPECT_EQ(system->GatherWalkableTriangles().size(), 2u * 36u);
    EXPECT_TRUE(mesh->NearestPoint({0, 0, -10}, Reach).has_value());
    // These are the tops of the four slabs left out. They lie 60 m from the centre and the floor
    // ends at 20 m, so a reach of 2 m can't find the floor by mistake.
    for (Vec3 left : {Vec3{60, 0, 0}, Vec3{-60, 0, 0}, Vec3{0, 0, 60}, Vec3{0, 0, -60}})
        EXPECT_FALSE(mesh->NearestPoint(left, Reach).has_value()) << left.x << ", " << left.z;

    auto* agent = scene.Find("Hunter")->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    // The values differ from none of those written in the scene's JSON, which shows that the
    // loader fills in these fields by name.
    EXPECT_EQ(agent->radius, 1);
    EXPECT_EQ(agent->height, 1);
    EXPECT_EQ(agent->speed, 4);
    EXPECT_EQ(agent->angularSpeed, 100000);
    EXPECT_EQ(agent->acceleration, 100000);
    EXPECT_EQ(agent->avoidancePriority, 99);
    ASSERT_TRUE(agent->SetDestination({0, 0, 10}));
    auto corners = agent->Corners();
    ASSERT_GE(corners.size(), 3u);
    // The hunter starts at z = -10 and the target is at z = 10, so the straight line would cross
    // the wall.
    for (std::size_t i = 1; i < corners.size(); ++i)
        EXPECT_FALSE(CrossesFootprint(corners[i - 1], corners[i], {-10, 0, -1}, {10, 3, 1}));
}

TEST(NavSceneTest, LoadingTheSameSceneAgainReusesItsMesh) {
    TempDir assets;
    assets.Write("settings/navigation.json", R"({"walkableLayers": [0]})");
    assets.Write("scenes/Arena.json", ArenaScene);
    TestApp app(assets.Path());
    // The address is all that is kept of the first mesh; it is compared after the second load and
    // not read through.
    const auto* first = NavMeshSystem::Of(app.app.LoadSceneNow("Arena"))->Mesh();
    ASSERT_NE(first, nullptr);
    auto& again = app.app.LoadSceneNow("Arena");
    EXPECT_EQ(NavMeshSystem::Of(again)->Mesh(), first) << "built once per run";
    // The agent is looked up again in the newly loaded scene, since the reused part is the mesh
    // and not the objects.
    auto* agent = again.Find("Hunter")->GetComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->SetDestination({0, 0, 10}));
    EXPECT_GE(agent->Corners().size(), 3u) << "the reused mesh plans like a fresh one";
}

// With no folder given, the app runs on its default assets, so a change to those settings or to
// that arena can fail this test.
TEST(NavSceneTest, TheGamesSettingsBuildAMeshOverTheTestArena) {
    TestApp app;
    NavMeshBuildSettings settings = NavMeshBuildSettings::Load(app.app.Assets());
    EXPECT_EQ(settings.agentRadius, 1);
    EXPECT_EQ(settings.agentMaxSlope, 40);
    auto& scene = app.app.LoadSceneNow("TestArena");
    const auto* mesh = NavMeshSystem::Of(scene)->Mesh();
    ASSERT_NE(mesh, nullptr);
    // The two points lie in opposite quarters of the arena, about 113 m apart. A complete route
    // between them shows that the mesh is not split along the way.
    auto path = mesh->FindPath({-40, 0.5f, -40}, {40, 0.5f, 40}, Reach);
    ASSERT_TRUE(path.has_value());
    EXPECT_TRUE(path->complete);
}

TEST(NavSceneTest, BadSettingsNameTheFileAndTheJsonPath) {
    struct Case {
        const char* json;
        // The place the error must point to. An empty path means the document as a whole, as when
        // the file holds an array, and a number picks an array element: /walkableLayers/1 blames
        // the 32 and not the 0 before it.
        const char* path;
    };
    const Case cases[] = {
        {R"([1, 2])", ""},
        {R"({"cellSize": "big"})", "/cellSize"},
        {R"({"cellSize": 0})", "/cellSize"},
        {R"({"agentMaxSlope": 90})", "/agentMaxSlope"},
        {R"({"agentHeight": 0})", "/agentHeight"},
        {R"({"agentRadius": -1})", "/agentRadius"},
        {R"({"agentRaduis": 1})", "/agentRaduis"},
        {R"({"walkableLayers": 3})", "/walkableLayers"},
        {R"({"walkableLayers": [0, 32]})", "/walkableLayers/1"},
        // Recast crashes building the detail mesh without height samples.
        {R"({"detailSampleDistance": 0})", "/detailSampleDistance"},
        {R"({"detailSampleDistance": 0.3, "cellSize": 0.4})", "/detailSampleDistance"},
        {R"({"cellSize": 4})", "/cellSize"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        TempDir assets;
        // The app is created while the folder is still empty. The bad file appears afterwards, so
        // the loader inside the try block is what meets it.
        TestApp app(assets.Path());
        auto file = assets.Write("settings/navigation.json", c.json);
        try {
            NavMeshBuildSettings::Load(app.app.Assets());
            // Reached when Load returns normally. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_EQ(e.File(), file.string());
            EXPECT_EQ(e.JsonPath(), c.path);
            EXPECT_FALSE(e.Reason().empty());
        }
    }
}

}  // namespace
}  // namespace crumple::testing
