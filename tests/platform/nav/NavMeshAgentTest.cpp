/*
 * Checks how a NavMeshAgent plans and steers over a mesh built from a small scene. The agent never
 * moves anything itself in these tests: the fixture places the car, and the agent's answers are
 * read back for wherever it then stands. A destination set once is kept while the car is moved,
 * lifted or turned and while the mesh is rebuilt, and the route is worked out against the current
 * mesh. The mesh itself changes only when Rebuild or Build is called.
 */
#include <gtest/gtest.h>

#include "NavTestGeometry.h"
#include "platform/app/PlatformComponents.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/physics/BoxCollider.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

using platform::BoxCollider;
using platform::NavMeshAgent;
using platform::NavMeshSystem;
using platform::SceneObject;
using platform::Vec3;

constexpr Vec3 WallMin = {-10, 0, -1};
constexpr Vec3 WallMax = {10, 3, 1};

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// A scene built in code: a 40 m floor (top at y = 0) of static boxes with a wall across it,
/// and a car whose "Navigator" child, 2 m ahead of it, carries the agent as the AI sets it up.
class NavMeshAgentTest : public ::testing::Test {
protected:
    // The boxes have to exist before Rebuild, which takes the mesh from the scene as it is at that
    // moment. The car carries no collider, so it leaves no hole in the mesh it stands on.
    NavMeshAgentTest() {
        app.app.LoadEmptyScene();
        AddStaticBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
        wall = &AddStaticBox("Wall", (WallMin + WallMax) * 0.5f, WallMax - WallMin);
        car = &app.Scene().CreateObject("Car");
        auto& navigator = app.Scene().CreateObject("Navigator", &car->GetTransform());
        navigator.GetTransform().localPosition = {0, 0, 2};
        agent = &navigator.AddComponent<NavMeshAgent>();
        agent->radius = 1;
        agent->height = 1;
        agent->speed = 7;
        agent->angularSpeed = 100000;
        agent->acceleration = 100000;
        agent->avoidancePriority = 99;
        system = NavMeshSystem::Of(app.Scene());
        system->Rebuild();
    }

    // The box has a collider and no Rigidbody, which makes it static and therefore part of the
    // mesh. The object sits at the box's centre, so a floor 1 m thick with its top at 0 is placed
    // at y = -0.5.
    SceneObject& AddStaticBox(const char* name, Vec3 center, Vec3 size) {
        auto& object = app.Scene().CreateObject(name);
        object.GetTransform().localPosition = center;
        object.AddComponent<BoxCollider>().size = size;
        return object;
    }

    /// Places the car so that its agent stands at `point`.
    void PlaceAgentAt(Vec3 point) { car->GetTransform().SetPosition(point - Vec3{0, 0, 2}); }

    TestApp app;
    // These pointers refer to objects owned by the scene inside app. The wall pointer is dead once
    // a test has destroyed the wall.
    SceneObject* wall = nullptr;
    SceneObject* car = nullptr;
    NavMeshAgent* agent = nullptr;
    NavMeshSystem* system = nullptr;
};

TEST_F(NavMeshAgentTest, DesiredVelocityHeadsForTheNextCornerFromWhereverTheOwnerPutsIt) {
    ASSERT_NE(system->Mesh(), nullptr);
    PlaceAgentAt({-3, 0.5f, -10});
    ASSERT_TRUE(agent->SetDestination({-3, 0, 10}));
    ASSERT_TRUE(agent->HasPath());
    EXPECT_TRUE(agent->PathComplete());
    ExpectNear(agent->Destination(), {-3, 0, 10}, 0);

    auto corners = agent->Corners();
    ASSERT_GE(corners.size(), 3u);
    ExpectNear(corners.front(), {-3, 0, -10}, 0.3f);
    // From x = -3 the wall's -x end is 7 m away and the other 13 m, so the first turn lies beyond
    // x = -10.
    EXPECT_LT(corners[1].x, -10);
    Vec3 velocity = agent->DesiredVelocity();
    EXPECT_NEAR(velocity.Length(), 7, 1e-3);
    // The velocity runs along the first leg of the route at the agent's full speed, not straight
    // at the destination through the wall.
    ExpectNear(velocity, (corners[1] - corners.front()).Normalized() * 7, 1e-3f);
    ExpectNear(agent->SteeringTarget(), corners[1], 1e-4f);

    // The owner moves the car without telling the agent: the answers start where it stands now.
    PlaceAgentAt({-13, 0.5f, 4});
    corners = agent->Corners();
    // At x = -13 the agent is already past the wall's end, so the route is one straight leg: (-3,
    // 10) - (-13, 4) = (10, 6) in x and z.
    ASSERT_EQ(corners.size(), 2u);
    ExpectNear(corners.front(), {-13, 0, 4}, 0.3f);
    ExpectNear(agent->DesiredVelocity(), Vec3{10, 0, 6}.Normalized() * 7, 0.05f);
    for (std::size_t i = 1; i < corners.size(); ++i)
        EXPECT_FALSE(CrossesFootprint(corners[i - 1], corners[i], WallMin, WallMax));

    // Turning the car only swings the agent round its nose: still a world-axes answer.
    car->GetTransform().SetPosition({-3, 0.5f, 8});
    car->GetTransform().SetEulerAngles({0, 90, 0});
    // A quarter turn swings the 2 m offset from +z to +x, so the agent stands at x = -3 + 2 = -1.
    // The way to (-3, 10) is then (-2, 2), which would come out differently if the answer were
    // given in the car's own axes.
    ExpectNear(agent->GetTransform().Position(), {-1, 0.5f, 8}, 1e-4f);
    ExpectNear(agent->DesiredVelocity(), Vec3{-2, 0, 2}.Normalized() * 7, 0.05f);
}

TEST_F(NavMeshAgentTest, ArrivingOrStoppingShortLeavesNoVelocity) {
    PlaceAgentAt({5, 0.5f, -10});
    ASSERT_TRUE(agent->SetDestination({5, 0, -10}));
    // Standing on the destination still counts as having a path; the zero velocity is what tells
    // the owner it has arrived.
    EXPECT_TRUE(agent->HasPath());
    ExpectNear(agent->DesiredVelocity(), Vec3::Zero(), 0);

    agent->stoppingDistance = 3;
    ASSERT_TRUE(agent->SetDestination({5, 0, -12}));
    // The destination is 2 m away, inside the stopping distance of 3 m. At 5 m, as in the next
    // call, the agent asks for its full speed with no slowing on approach.
    ExpectNear(agent->DesiredVelocity(), Vec3::Zero(), 0);
    ASSERT_TRUE(agent->SetDestination({5, 0, -15}));
    ExpectNear(agent->DesiredVelocity(), {0, 0, -7}, 0.05f);

    agent->ResetPath();
    EXPECT_FALSE(agent->HasPath());
    ExpectNear(agent->DesiredVelocity(), Vec3::Zero(), 0);
}

TEST_F(NavMeshAgentTest, AnAgentLiftedOffTheMeshHasNoPathUntilItIsBackDown) {
    PlaceAgentAt({0, 0.6f, -10});
    EXPECT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({0, 0, 10}));

    PlaceAgentAt({0, 4, -10});  // airborne over a ramp's lip
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->HasPath());
    ExpectNear(agent->DesiredVelocity(), Vec3::Zero(), 0);
    // Off the mesh a new destination is refused, and the refusal is reported through the return
    // value.
    EXPECT_FALSE(agent->SetDestination({0, 0, 10}));
    EXPECT_TRUE(agent->Corners().empty());

    PlaceAgentAt({0, 0.6f, -10});
    EXPECT_TRUE(agent->IsOnNavMesh());
    // The path is back with no new SetDestination after landing, so being airborne pauses the
    // route rather than discarding it.
    EXPECT_TRUE(agent->HasPath());
    EXPECT_GT(agent->DesiredVelocity().Length(), 6.9f);

    // Touching a wall is still on the mesh, though the mesh keeps a car's radius from it.
    PlaceAgentAt({0, 0.5f, -1.1f});
    EXPECT_TRUE(agent->IsOnNavMesh());
}

TEST_F(NavMeshAgentTest, ADestinationOffTheMeshLeadsToTheNearestReachablePoint) {
    PlaceAgentAt({0, 0.5f, -10});
    ASSERT_TRUE(agent->SetDestination({-60, 0, -10}));
    EXPECT_TRUE(agent->HasPath());
    EXPECT_FALSE(agent->PathComplete());
    // The floor ends at x = -20 and the mesh stops one 1 m radius short of it, so the route ends
    // near x = -19.
    ExpectNear(agent->Corners().back(), {-19, 0, -10}, 0.6f);
    ExpectNear(agent->DesiredVelocity(), {-7, 0, 0}, 0.05f);
}

TEST_F(NavMeshAgentTest, AgentsPlanAgainWhenTheMeshIsRebuilt) {
    PlaceAgentAt({0, 0.5f, -10});
    ASSERT_TRUE(agent->SetDestination({0, 0, 10}));
    EXPECT_GE(agent->Corners().size(), 3u);

    // The wall must be gone at once, because Rebuild on the next line gathers whatever colliders
    // are still there. With it gone the same destination needs a single straight leg, which is two
    // corners.
    app.Scene().DestroyImmediate(*wall);
    system->Rebuild();
    EXPECT_EQ(agent->Corners().size(), 2u);
    ExpectNear(agent->DesiredVelocity(), {0, 0, 7}, 0.05f);

    // A scene without static geometry has no mesh: nobody is on it.
    system->Build({});
    EXPECT_EQ(system->Mesh(), nullptr);
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->HasPath());
    EXPECT_FALSE(agent->SetDestination({0, 0, 10}));
}

TEST_F(NavMeshAgentTest, BuildTakesATriangleSoupInsteadOfTheScene) {
    std::vector<Vec3> soup;
    AddBox(soup, {100, -1, 100}, {120, 0, 120});
    // The given triangles replace the mesh instead of adding to it: the scene's own floor is still
    // there, yet a point above it is no longer on the mesh.
    system->Build(soup);
    ASSERT_NE(system->Mesh(), nullptr);
    PlaceAgentAt({0, 0.5f, -10});
    EXPECT_FALSE(agent->IsOnNavMesh());
    PlaceAgentAt({110, 0.5f, 110});
    EXPECT_TRUE(agent->IsOnNavMesh());
}

}  // namespace
}  // namespace crumple::testing
