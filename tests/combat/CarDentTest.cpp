/*
 * Spawns cars in a test scene and follows damage from a dent in the mesh to broken windows and
 * falling shards. The first test checks, for six models, how the hull and the panes are linked to
 * the meshes they draw, and that a hull gets its own copy of the mesh at its first dent. The
 * second drives a van into a sedan and compares the dented mesh with the shared one, vertex by
 * vertex. The third breaks a window of a moving car and follows the pieces until they disappear.
 */
#include <gtest/gtest.h>

#include "combat/Car1.h"
#include "combat/CarFixture.h"
#include "combat/CarGlass.h"
#include "combat/DeformableMesh.h"
#include "combat/FxParticles.h"
#include "combat/MeshCache.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"

namespace crumple::testing {
namespace {

using combat::DeformableMesh;
using platform::Quat;
using platform::SceneObject;
using platform::Vec3;

using CarDentTest = CarFixture;

TEST_F(CarDentTest, EveryCarDentsItsHullAndEachPaneOnItsOwnMesh) {
    for (const char* model : {"Hatchback", "Sedan", "Pickup", "Muscle", "Coupe", "Van"}) {
        SCOPED_TRACE(model);
        SceneObject& car = Spawn(model, {0, 0.5f, 0});
        app.Frames(1);
        auto* hull = car.GetComponent<DeformableMesh>();
        ASSERT_NE(hull, nullptr);
        ASSERT_NE(car.GetComponent<combat::FxParticles>(), nullptr);
        ASSERT_NE(car.GetComponent<combat::Car1>(), nullptr);
        EXPECT_EQ(car.GetComponent<combat::Car1>()->CarHullDeformable.Get(), hull);
        auto* body = Node(car, "Visual/Body").GetComponent<platform::MeshFilter>();
        EXPECT_EQ(hull->MeshFilter.Get(), body);
        EXPECT_FALSE(hull->deformedMesh) << "no copy of its own before its first dent";
        EXPECT_EQ(body->DrawnMesh(), body->sharedMesh);
        ASSERT_TRUE(hull->meshCache);
        EXPECT_TRUE(hull->meshCache->Vertices.empty()) << "no rest arrays before a first dent";
        // Deform takes its point in world space, so a vertex of the mesh is carried through the
        // body's transform first. Using a real vertex makes sure the dent lands on the hull.
        hull->Deform(body->GetTransform().TransformPoint(body->sharedMesh->Vertices()[0]),
                     {0, -1, 0});
        ASSERT_TRUE(hull->deformedMesh);
        // The first dent fills the rest arrays from the shared mesh and makes the copy that is
        // drawn from then on. The shared mesh must stay a different object, since it holds the
        // undented shape.
        EXPECT_EQ(hull->meshCache->Vertices, body->sharedMesh->Vertices());
        EXPECT_NE(hull->deformedMesh, body->sharedMesh);
        EXPECT_EQ(hull->deformedMesh, body->DrawnMesh()) << "the hull draws its own copy";
        EXPECT_GE(hull->deformedVertices.size(), 3000u);
        EXPECT_TRUE(hull->fx);

        // A car keeps its glass in two places: the parts that take damage under Glass, and the
        // meshes that are seen under Visual/Glass. They are paired by name, so the counts have to
        // agree, and a pair has to sit at the same position.
        auto panes =
            car.GetTransform().Find("Glass")->Object().GetComponentsInChildren<combat::CarGlass>();
        EXPECT_EQ(panes.size(), Node(car, "Visual/Glass").GetTransform().Children().size());
        for (combat::CarGlass* pane : panes) {
            SCOPED_TRACE(pane->Object().name);
            auto* part = pane->Object().GetComponent<DeformableMesh>();
            ASSERT_NE(part, nullptr);
            SceneObject& visible = Node(car, "Visual/Glass/" + pane->Object().name);
            EXPECT_EQ(part->MeshFilter.Get(), visible.GetComponent<platform::MeshFilter>());
            EXPECT_EQ(pane->glass.Get(), &visible);
            EXPECT_TRUE(pane->debris);
            EXPECT_NEAR(
                Distance(pane->GetTransform().Position(), visible.GetTransform().Position()), 0,
                1e-3f);
        }
        // The next model is spawned at the same point, so this car has to be gone at once or the
        // two would overlap.
        Scene().DestroyImmediate(car);
    }
}

TEST_F(CarDentTest, ASideHitDentsTheStruckSideAndTintsThePaint) {
    SceneObject& target = Spawn("Sedan", {0, 0.5f, 0});
    // The van starts 8 units to the left and is turned 90 degrees about the vertical axis, so it
    // points along x at the sedan. At a speed of 22 it needs less than 8 / 22 = 0.36 s to arrive,
    // so the second run below covers the crash and its aftermath.
    SceneObject& ram = Spawn("Van", {-8, 0.5f, 0}, Quat::Euler(0, 90, 0));
    Settle(0.5);
    ram.GetComponent<platform::Rigidbody>()->SetVelocity({22, 0, 0});
    app.RunFor(1.0);

    auto* hull = target.GetComponent<DeformableMesh>();
    ASSERT_GT(hull->StructuralDamage(), 0);
    const auto& rest = hull->MeshFilter->sharedMesh->Vertices();
    const auto& now = hull->deformedMesh->Vertices();
    std::size_t deepest = 0;
    float most = 0;
    // Finds the vertex that moved farthest. Positions and colours share one index, so the same
    // number then picks the paint at the deepest point of the dent.
    for (std::size_t i = 0; i < rest.size(); ++i) {
        float moved = Distance(now[i], rest[i]);
        if (moved > most) {
            most = moved;
            deepest = i;
        }
    }
    EXPECT_GT(most, 0.05f) << "a visible dent";
    // Vertices are in the car's own space. The sedan was spawned unturned, so its left side, where
    // the van hit, has negative x, and a push inward makes x larger.
    EXPECT_LT(rest[deepest].x, -0.3f) << "on the side the van came from";
    EXPECT_GT(now[deepest].x, rest[deepest].x) << "pushed in";
    const auto& paint = hull->MeshFilter->sharedMesh->Colors();
    const auto& colors = hull->deformedMesh->Colors();
    // Comparing the sums of the three channels shows that the paint got darker without fixing an
    // exact colour.
    EXPECT_LT(colors[deepest].r + colors[deepest].g + colors[deepest].b,
              paint[deepest].r + paint[deepest].g + paint[deepest].b)
        << "darkened toward the scrape colour";

    // The van's box rides above the sedan's beltline: the struck side's windows burst.
    auto broken = [&](const char* pane) {
        return Node(target, std::string("Glass/") + pane)
            .GetComponent<combat::CarGlass>()
            ->IsBroken();
    };
    // Just the struck side may break, so the right-hand windows are checked as well. A broken
    // pane's visible object is switched off, while its part under Glass stays and can still be
    // asked.
    EXPECT_TRUE(broken("FrontLeft"));
    EXPECT_FALSE(broken("FrontRight"));
    EXPECT_FALSE(broken("RearRight"));
    EXPECT_FALSE(Node(target, "Visual/Glass/FrontLeft").ActiveSelf());
    EXPECT_NE(Scene().Find("GlassShards"), nullptr) << "shards fall where the window was";
}

TEST_F(CarDentTest, GlassFliesOutOfAMovingCarAndLiesBesideItForFiveSeconds) {
    SceneObject& car = Spawn("Sedan", {0, 0.5f, 0});
    Settle(0.5);
    auto* body = car.GetComponent<platform::Rigidbody>();
    body->SetVelocity({0, 0, 8});
    app.Frames(1);
    // A blow from the right through the left front window, harder than glass takes.
    auto* pane = Node(car, "Glass/FrontLeft").GetComponent<DeformableMesh>();
    for (int i = 0; i < 3; ++i)
        pane->Deform(pane->GetTransform().Position(), {0.45f, 0, 0});
    app.Frames(1);
    ASSERT_TRUE(Node(car, "Glass/FrontLeft").GetComponent<combat::CarGlass>()->IsBroken());
    SceneObject* shards = Scene().Find("GlassShards");
    ASSERT_NE(shards, nullptr);
    auto pieces = shards->GetComponentsInChildren<platform::Rigidbody>();
    // Without a minimum number of pieces, the loops below could pass without checking anything.
    ASSERT_GE(pieces.size(), 3u);
    for (platform::Rigidbody* piece : pieces) {
        Vec3 v = piece->Velocity();
        // The car drives along z, so a piece's z speed is compared with the car's own at this
        // moment, while negative x is the car's left, the side of the broken window.
        EXPECT_NEAR(v.z, body->Velocity().z, 1.5f) << "keeps the car's speed";
        EXPECT_LT(v.x, -1.5f) << "thrown out of the left side";
    }

    app.RunFor(1.5);
    // The pointers gathered above are still good here, because only 1.5 s of the shards' 5 s have
    // passed.
    for (platform::Rigidbody* piece : pieces) {
        Vec3 at = piece->GetTransform().Position();
        EXPECT_GT(at.y, -0.05f) << "on the floor, not through it";
        EXPECT_LT(at.y, 0.2f) << "fallen";
        EXPECT_LT(at.x, -0.95f) << "beside the car's path, where it can be seen";
    }
    // Together with the 1.5 s above this makes 5.1 s, just past the time the shards are kept.
    app.RunFor(3.6);
    EXPECT_EQ(Scene().Find("GlassShards"), nullptr) << "gone after 5 s";
}

}  // namespace
}  // namespace crumple::testing
