#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "NavTestGeometry.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuildSettings.h"

namespace crumple::testing {
namespace {

using platform::NavMesh;
using platform::NavMeshBuildSettings;
using platform::Vec3;

constexpr Vec3 WallMin = {-10, 0, -1};
constexpr Vec3 WallMax = {10, 3, 1};
// How far along each axis the mesh may lie from a query point. With 1 m in height, a point 0.8 m
// above the floor is found and one 4 m above it is not.
constexpr Vec3 Reach = {2, 1, 2};

/// A 40 m square floor with its top at y = 0, a wall across its middle, and a separate 10 m
/// island 20 m beyond its +x edge.
class NavMeshTest : public ::testing::Test {
protected:
    // The triangles of the three boxes go into one list, three points to a triangle, and are built
    // in a single call. The island shares the mesh but has no connection to the floor.
    NavMeshTest() {
        AddBox(soup, {-20, -1, -20}, {20, 0, 20});
        AddBox(soup, WallMin, WallMax);
        AddBox(soup, {40, -1, -5}, {50, 0, 5});
        mesh = NavMesh::Build(soup, settings, error);
    }

    std::vector<Vec3> soup;
    NavMeshBuildSettings settings;
    std::string error;
    std::unique_ptr<NavMesh> mesh;
};

TEST_F(NavMeshTest, RoutesRunAroundTheWallAndStopAtTheNearestReachablePoint) {
    ASSERT_NE(mesh, nullptr) << error;
    struct Case {
        const char* what;
        Vec3 to;
        bool complete;
        Vec3 expectedEnd;
        // Applies to x and z; the height has its own fixed tolerance below.
        float tolerance;
    };
    // The floor stops one agent radius (1 m) short of its edges.
    const Case cases[] = {
        {"behind the wall", {0, 0, 10}, true, {0, 0, 10}, 0.3f},
        {"beside the wall's end", {-15, 0, 5}, true, {-15, 0, 5}, 0.3f},
        {"off the floor", {0, 0, 60}, false, {0, 0, 19}, 0.6f},
        {"on the island", {45, 0, 0}, false, {19, 0, 0}, 0.6f},
        {"high above the floor", {0, 30, 10}, false, {0, 0, 10}, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto path = mesh->FindPath({0, 0, -10}, c.to, Reach);
        // A destination that can't be reached still yields a route, marked as not complete and
        // ending as near as the mesh allows. For the two cases beyond the floor's edge that is 20
        // - 1 = 19 m from the centre.
        ASSERT_TRUE(path.has_value());
        ASSERT_GE(path->corners.size(), 2u);
        EXPECT_EQ(path->complete, c.complete);
        Vec3 end = path->corners.back();
        EXPECT_NEAR(end.x, c.expectedEnd.x, c.tolerance);
        EXPECT_NEAR(end.y, c.expectedEnd.y, 0.4f);
        EXPECT_NEAR(end.z, c.expectedEnd.z, c.tolerance);
        EXPECT_NEAR(path->corners.front().z, -10, 0.1f);
        // The end point alone would not reveal a route that cuts through the wall, so the segments
        // between corners are tested as well.
        for (std::size_t i = 1; i < path->corners.size(); ++i) {
            EXPECT_FALSE(CrossesFootprint(path->corners[i - 1], path->corners[i], WallMin, WallMax))
                << "segment " << i;
        }
    }
}

TEST_F(NavMeshTest, AWayAroundTurnsAtTheWallsEndWithClearance) {
    ASSERT_NE(mesh, nullptr) << error;
    auto path = mesh->FindPath({-3, 0, -10}, {-3, 0, 10}, Reach);
    ASSERT_TRUE(path.has_value());
    ASSERT_GE(path->corners.size(), 3u);
    // The shorter way is round the -x end; the turn keeps about the build radius from the wall.
    Vec3 turn = path->corners[1];
    // The wall ends at x = -10, so the two bounds let the turn pass between 0.5 m and 2.5 m clear
    // of it.
    EXPECT_LT(turn.x, -10.5f);
    EXPECT_GT(turn.x, -12.5f);
    EXPECT_NEAR(turn.z, 0, 2);
}

TEST_F(NavMeshTest, NearestPointNeedsTheMeshWithinReach) {
    ASSERT_NE(mesh, nullptr) << error;
    auto below = mesh->NearestPoint({3, 0.8f, -7}, Reach);
    ASSERT_TRUE(below.has_value());
    // The point is found straight below: x and z come back unchanged and just the height moves to
    // the mesh.
    EXPECT_NEAR(below->x, 3, 1e-3);
    EXPECT_NEAR(below->y, 0, 0.3f);
    EXPECT_NEAR(below->z, -7, 1e-3);
    EXPECT_FALSE(mesh->NearestPoint({3, 4, -7}, Reach).has_value());
    // The wall's top is too narrow to drive on, and its inside is solid.
    EXPECT_FALSE(mesh->NearestPoint({0, 3, 0}, {0.5f, 0.5f, 0.5f}).has_value());
    // The start is held to the reach, unlike the destination, which may be 30 m up and still give
    // a partial route.
    EXPECT_FALSE(mesh->FindPath({0, 4, -10}, {0, 0, 10}, Reach).has_value());
}

TEST_F(NavMeshTest, AnswersKeptFromEarlierQueriesMatchAFreshMesh) {
    ASSERT_NE(mesh, nullptr) << error;
    auto fresh = NavMesh::Build(soup, settings, error);
    ASSERT_NE(fresh, nullptr) << error;
    // The same spots with two reaches, one of which finds nothing from the wall's top, asked
    // twice over on the used mesh (more spots than it keeps answers for) and once on the fresh.
    std::vector<std::pair<Vec3, Vec3>> queries;
    for (int i = 0; i < 400; ++i) {
        Vec3 spot{static_cast<float>(i % 37) - 18, i % 3 == 0 ? 3.0f : 0.5f,
                  static_cast<float>(i % 29) - 14};
        queries.emplace_back(spot, Reach);
        queries.emplace_back(spot, Vec3{0.5f, 0.5f, 0.5f});
    }
    for (const auto& [spot, reach] : queries)
        mesh->NearestPoint(spot, reach);
    for (std::size_t i = queries.size(); i-- > 0;) {
        const auto& [spot, reach] = queries[i];
        auto used = mesh->NearestPoint(spot, reach);
        auto expected = fresh->NearestPoint(spot, reach);
        ASSERT_EQ(used.has_value(), expected.has_value()) << "query " << i;
        if (expected) {
            EXPECT_TRUE(*used == *expected) << "query " << i;
        }
    }
}

// A failed build has to leave a message behind as well as returning null. The steep ramp rises
// 17.3 m over a 10 m run, and 17.3 / 10 is the tangent of 60 degrees.
TEST(NavMeshBuildTest, NothingDrivableGivesNoMeshAndSaysWhy) {
    NavMeshBuildSettings settings;
    std::string error;
    EXPECT_EQ(NavMesh::Build({}, settings, error), nullptr);
    EXPECT_FALSE(error.empty());

    // A 60 degree ramp is steeper than the build's 40 degree limit.
    std::vector<Vec3> steep = {{0, 0, 0},  {0, 17.3f, 10}, {10, 0, 0},
                               {10, 0, 0}, {0, 17.3f, 10}, {10, 17.3f, 10}};
    // Without this the message left by the empty build would satisfy the check below.
    error.clear();
    EXPECT_EQ(NavMesh::Build(steep, settings, error), nullptr);
    EXPECT_FALSE(error.empty());

    // The same floor builds whichever way its triangles are wound.
    std::vector<Vec3> up = {{0, 0, 0}, {0, 0, 10}, {10, 0, 0}, {10, 0, 0}, {0, 0, 10}, {10, 0, 10}};
    // Both floors are the same square; swapping the last two points of each triangle turns its
    // winding round.
    std::vector<Vec3> down = {{0, 0, 0},  {10, 0, 0},  {0, 0, 10},
                              {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    EXPECT_NE(NavMesh::Build(up, settings, error), nullptr) << error;
    EXPECT_NE(NavMesh::Build(down, settings, error), nullptr) << error;
}

TEST(NavMeshBuildTest, HugeOrBrokenGeometryIsRefusedBeforeRecastSeesIt) {
    struct Case {
        const char* name;
        float half;  ///< half the floor's width (m)
        // A piece of text the error must contain, so that a build refused for some other cause
        // does not pass.
        const char* reason;
    };
    const Case cases[] = {
        {"1e20 m floor", 1e20f, "cells"},
        {"a floor past the int range of cells", 1e9f, "cells"},
        {"10 km floor", 5000, "cells"},
        {"infinite floor", std::numeric_limits<float>::infinity(), "not a finite number"},
        {"no-number floor", std::numeric_limits<float>::quiet_NaN(), "not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vec3> floor;
        // The half width goes to both sides, so 5000 gives the 10 km floor. Infinity and
        // not-a-number pass through AddBox unchanged into the points that Build has to check.
        AddBox(floor, {-c.half, -1, -c.half}, {c.half, 0, c.half});
        NavMeshBuildSettings settings;
        std::string error;
        EXPECT_EQ(NavMesh::Build(floor, settings, error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace crumple::testing
