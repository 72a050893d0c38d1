/*
 * Loads the Arena scene and compares its visual model with the colliders that cars meet. The two
 * are paired by name: a collider at Arena/X is drawn by Arena/Visual/X, apart from the floor and
 * the corner boxes, which the Ground and the tyre stacks stand for. The tests walk the children of
 * Arena, look up each partner and compare place, size, rotation, shadows and textures. One test
 * loads a second scene in an app of its own to check that its colliders agree with the arena's.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "match/MatchComponents.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/model/Model.h"
#include "platform/scene/Scene.h"
#include "support/TestApp.h"

namespace crumple::platform {
namespace {

/// The arena scene as a match loads it, with its visual model built under Arena/Visual.
class ArenaModelTest : public ::testing::Test {
protected:
    // The game's components have to be registered before the scene that uses them is loaded.
    ArenaModelTest() {
        match::RegisterGameComponents(app.app.Registry());
        scene = &app.app.LoadSceneNow("Arena");
    }

    // Returns null for an unknown path, so a caller must check the result before using it.
    Transform* Find(const std::string& path) const {
        SceneObject* object = scene->Find(path);
        return object ? &object->GetTransform() : nullptr;
    }
    // Compares each axis separately and does not stop the test, so one run can report every
    // obstacle that is out of place.
    static void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
        EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
        EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
        EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
    }

    testing::TestApp app;
    Scene* scene = nullptr;
};

TEST_F(ArenaModelTest, EveryObstacleDrawsExactlyWhereItsColliderIs) {
    Transform* arena = Find("Arena");
    ASSERT_TRUE(arena);
    int checked = 0, corners = 0;
    for (Transform* child : arena->Children()) {
        auto* box = child->Object().GetComponent<BoxCollider>();
        if (!box || child->Object().name == "Floor")
            continue;
        std::string name = child->Object().name;
        if (name.starts_with("Corner")) {
            // The rounding of each corner is drawn by its tyre stacks, not a box of its own.
            ++corners;
            continue;
        }
        // The name is the only link between a collider and its drawing, so renaming one without
        // the other fails here.
        Transform* visual = Find("Arena/Visual/" + name);
        ASSERT_TRUE(visual) << name << " has no visual";
        auto* filter = visual->Object().GetComponent<MeshFilter>();
        ASSERT_TRUE(filter && filter->sharedMesh) << name;
        // Both centres are taken to world space first, so the mesh and the collider may have
        // different origins as long as they end up in the same place.
        ExpectNear(visual->TransformPoint(filter->sharedMesh->GetBounds().center),
                   child->TransformPoint(box->center), 0.02f, name + " centre");
        EXPECT_LT(Angle(visual->Rotation(), child->Rotation()), 0.01f) << name;
        // The ramps carry their chevrons a centimetre above the box.
        ExpectNear(filter->sharedMesh->GetBounds().Size(), box->size, 0.025f, name + " size");
        ++checked;
    }
    // The exact counts keep the loop from passing because it skipped everything. They must be
    // updated when an obstacle or a corner box is added or removed.
    EXPECT_EQ(checked, 18);
    EXPECT_EQ(corners, 12);
    for (const char* corner : {"NE", "NW", "SE", "SW"})
        EXPECT_TRUE(Find(std::string("Arena/Visual/TyreStacks") + corner)) << corner;
}

TEST_F(ArenaModelTest, WhatStandsInTheYardCastsShadowsAndTheSceneryBeyondItDoesNot) {
    // A missing visual is reported inside the lambda as well as returned as false. Without that, a
    // misspelt name in the scenery list below would pass as something that casts no shadow.
    auto casts = [&](const std::string& name) {
        Transform* visual = Find("Arena/Visual/" + name);
        EXPECT_TRUE(visual) << name;
        return visual && visual->Object().GetComponent<MeshRenderer>()->castShadows;
    };
    int obstacles = 0;
    for (Transform* child : Find("Arena")->Children()) {
        const std::string& name = child->Object().name;
        if (!child->Object().GetComponent<BoxCollider>() || name == "Floor" ||
            name.starts_with("Corner"))
            continue;
        EXPECT_TRUE(casts(name)) << name << " is something to fight around";
        ++obstacles;
    }
    EXPECT_EQ(obstacles, 18);
    // The stands shade their own seats, in sight from every corner of the yard.
    EXPECT_TRUE(casts("Stands"));
    for (const char* scenery : {"Ground", "TyreStacksNE", "TyreStacksNW", "TyreStacksSE",
                                "TyreStacksSW", "Floodlights", "Fences", "Banners"})
        EXPECT_FALSE(casts(scenery)) << scenery;
    // Loading the scene must also leave no log line that mentions casting shadows.
    for (const auto& line : app.log->lines)
        EXPECT_EQ(line.text.find("casting shadows"), std::string::npos) << line.text;
}

TEST_F(ArenaModelTest, EveryYardDrawingTheModelHasTheCollidersItWasBuiltOn) {
    // The model is built over the arena's colliders; another scene that draws it without the
    // same colliders would show props cars drive through.
    struct Box {
        Vec3 position, size;
        Quat rotation;
    };
    // Collects boxes by name with their world position and rotation. Children that share a name
    // would leave a single entry, the last one visited.
    auto collidersOf = [](Scene& yard) {
        std::map<std::string, Box> boxes;
        for (Transform* child : yard.Find("Arena")->GetTransform().Children()) {
            if (auto* box = child->Object().GetComponent<BoxCollider>())
                boxes[child->Object().name] = {child->Position(), box->size, child->Rotation()};
        }
        return boxes;
    };
    auto built = collidersOf(*scene);
    // A second app keeps both scenes loaded side by side, and it needs its own registration of the
    // components.
    testing::TestApp other;
    match::RegisterGameComponents(other.app.Registry());
    Scene& yard = other.app.LoadSceneNow("PickupYard");
    ASSERT_TRUE(yard.Find("Arena/Visual"));
    auto drawn = collidersOf(yard);
    // Equal counts together with the lookup of every built name rule out extra colliders in the
    // yard as well as missing ones.
    EXPECT_EQ(drawn.size(), built.size());
    for (const auto& [name, box] : built) {
        auto found = drawn.find(name);
        ASSERT_NE(found, drawn.end()) << "PickupYard has no " << name;
        ExpectNear(found->second.position, box.position, 1e-4f, name + " position");
        ExpectNear(found->second.size, box.size, 1e-4f, name + " size");
        EXPECT_LT(Angle(found->second.rotation, box.rotation), 0.01f) << name;
    }
}

TEST_F(ArenaModelTest, GroundIsTexturedDirtLevelWithTheFloorAndRampsCarryChevrons) {
    Transform* ground = Find("Arena/Visual/Ground");
    Transform* floor = Find("Arena/Floor");
    ASSERT_TRUE(ground && floor);
    const Bounds& b = ground->Object().GetComponent<MeshFilter>()->sharedMesh->GetBounds();
    auto* box = floor->Object().GetComponent<BoxCollider>();
    // The floor's surface is half its height above its position, and the middle of the ground mesh
    // must lie at that level.
    EXPECT_NEAR(ground->TransformPoint(b.center).y, floor->Position().y + box->size.y * 0.5f,
                1e-4f);
    EXPECT_GE(b.Size().x, box->size.x);
    EXPECT_GE(b.Size().z, box->size.z);
    for (const char* path : {"Arena/Visual/Ground", "Arena/Visual/RampEast"}) {
        Transform* t = Find(path);
        ASSERT_TRUE(t) << path;
        bool textured = false;
        for (const MaterialPtr& m : t->Object().GetComponent<MeshRenderer>()->sharedMaterials) {
            // Materials without a texture are allowed, but at least one must have one, and each
            // texture found has to repeat.
            if (m->texture) {
                textured = true;
                EXPECT_TRUE(m->texture->repeat) << path;
                EXPECT_GT(m->texture->width, 0) << path;
            }
        }
        EXPECT_TRUE(textured) << path;
    }
}

TEST_F(ArenaModelTest, CornerTyresStayInsideTheWallsAndFloodlightsOutside) {
    // The x of the east wall's inner face: its centre less half its thickness. The west side is
    // checked against the same value negated.
    float inner = Find("Arena/WallEast")->Position().x -
                  Find("Arena/WallEast")->Object().GetComponent<BoxCollider>()->size.x * 0.5f;
    // These bounds are in the mesh's own space with no transform applied, so comparing them with
    // the world-space wall relies on the visuals standing unmoved at the origin.
    auto bounds = [&](const std::string& path) {
        Transform* t = Find(path);
        EXPECT_TRUE(t) << path;
        return t ? t->Object().GetComponent<MeshFilter>()->sharedMesh->GetBounds() : Bounds{};
    };
    for (const char* corner : {"NE", "NW", "SE", "SW"}) {
        Bounds tyres = bounds(std::string("Arena/Visual/TyreStacks") + corner);
        EXPECT_LE(tyres.Max().x, inner) << corner;
        EXPECT_GE(tyres.Min().x, -inner) << corner;
        // Each fills its own corner, up to the wall.
        bool east = corner[1] == 'E';
        // The letters give the expected signs: for "NW" the centre's x must not be positive, while
        // its z must be.
        EXPECT_EQ(tyres.center.x > 0, east) << corner;
        EXPECT_EQ(tyres.center.z > 0, corner[0] == 'N') << corner;
        // The stacks must reach within one unit of the wall; on the west side the distance is
        // measured from the negated minimum.
        EXPECT_GT(east ? tyres.Max().x : -tyres.Min().x, inner - 1) << corner;
        EXPECT_NEAR(tyres.Min().y, 0, 0.01f) << corner;
    }
    Bounds lights = bounds("Arena/Visual/Floodlights");
    EXPECT_GT(lights.Max().x, inner + 1);
    EXPECT_GT(lights.Max().y, 10);
}

}  // namespace
}  // namespace crumple::platform
