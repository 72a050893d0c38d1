/*
 * Dents parts on a headless scene and reads their vertices, normals, colours and colliders back. A
 * dent starts as a contact, made by hand except in the floor test, or as a direct call to Deform.
 * Both change deformedVertices at once, while deformedMesh, and with it the damage, the tint and
 * the collider, follows at the end of the frame. The tests therefore run a frame before reading
 * those, except after Repair and ImmediateApplyChanges, which write the mesh themselves. Expected
 * values rest on the even spacing of the sheet, which turns a grid index into a position.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "combat/DeformFixture.h"
#include "combat/MeshCache.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"

namespace crumple::testing {
namespace {

using combat::DeformableMesh;
using combat::RecalculateNormalsStrategy;
using platform::Color;
using platform::Vec3;

// The index holds for SheetMesh(40) alone: 41 vertices a row, 0.025 apart, counted from x = y =
// -0.5. At(20, 20) is 20 × 41 + 20 = 840, the vertex at the origin. Tests on coarser sheets write
// the index out with their own row length, 21 for 20 cells and 11 for 10.
class DeformableMeshTest : public DeformFixture, public ::testing::Test {
protected:
    /// Vertex of the 40 × 40 sheet at grid position (x, y).
    static std::size_t At(int x, int y) { return static_cast<std::size_t>(y * 41 + x); }
};

// A head-on contact at 5 m/s gives a push of 0.1 at hardness 1, which is 0.02 per m/s. The length
// of the push is also the radius of the dent, and the push falls to zero there.
TEST_F(DeformableMeshTest, AFiveMetrePerSecondContactDentsWithinATenthAndFullyAtThePoint) {
    auto mesh = SheetMesh(40);  // 2.5 cm between vertices
    DeformableMesh& part = Part(mesh);
    std::vector<Vec3> pushes;
    part.OnDeformForce.Add([&](DeformableMesh&, Vec3, Vec3 f) { pushes.push_back(f); });
    part.OnCollisionBegin(Contact({0, 0, 0}, {0, 0, 1}, {0, 0, 5}));

    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_NEAR(pushes[0].z, 0.1f, 1e-6f);
    EXPECT_NEAR(part.deformedVertices[At(20, 20)].z, 0.1f, 1e-6f);  // at the contact
    // 2.5 cm away: 1 - 0.025² / 0.1² of the push.
    EXPECT_NEAR(part.deformedVertices[At(21, 20)].z, 0.1f * (1 - 0.0625f), 1e-6f);
    EXPECT_NEAR(part.deformedVertices[At(24, 20)].z, 0, 1e-6f);  // 0.1 away: no push left
    // Exact, unlike the check before: this vertex is 5 × 0.025 = 0.125 away and must keep its rest
    // value, whereas the one at 0.1 sits on the edge and may carry a rounding error.
    EXPECT_EQ(part.deformedVertices[At(25, 20)].z, 0);           // beyond the radius
    EXPECT_EQ(mesh->Vertices()[At(20, 20)].z, 0) << "the shared asset never changes";
}

// Two gates are told apart here. The first looks at the speed and direction of the contact and,
// once passed, leaves LastContact set. The second drops pushes under 0.025, so that OnDeformForce
// is not called. At hardness 1 a speed of 1.2 gives 1.2 × 0.02 = 0.024 and stops at the second;
// 1.3 gives 0.026 and passes.
TEST_F(DeformableMeshTest, SlowAndGlancingContactsAreFiltered) {
    struct Case {
        const char* name;
        float hardness;
        Vec3 velocity;
        bool passesFilter;
        bool dents;
    };
    const float slow = std::sqrt(0.24f);
    const Case cases[] = {
        {"|v|² 0.24 is too slow at hardness 1", 1, {0, 0, slow}, false, false},
        {"|v|² 0.24 passes at hardness 0.9 but dents less than 0.025",
         0.9f,
         {0, 0, slow},
         true,
         false},
        {"1.2 along the normal is still below the smallest dent", 1, {0, 0, 1.2f}, true, false},
        {"1.3 along the normal dents", 1, {0, 0, 1.3f}, true, true},
        {"moving apart", 1, {0, 0, -5}, false, false},
        {"sliding along the surface", 1, {5, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new part for each case, since LastContact outlives the contact and a reused part would
        // carry an earlier answer over.
        DeformableMesh& part =
            Part(SheetMesh(20), [&](DeformableMesh& p) { p.Hardness = c.hardness; });
        int deforms = 0;
        part.OnDeformForce.Add([&](DeformableMesh&, Vec3, Vec3) { ++deforms; });
        part.OnCollisionBegin(Contact({0, 0, 0}, {0, 0, 1}, c.velocity));
        EXPECT_EQ(part.LastContact.has_value(), c.passesFilter);
        EXPECT_EQ(deforms, c.dents ? 1 : 0);
    }
}

TEST_F(DeformableMeshTest, VertexLimitsHoldOverManyDents) {
    struct Case {
        const char* name;
        float maxVertexMov;
        bool limitToBounds;
    };
    // A MaxVertexMov of 0 switches that limit off, which leaves the mesh bounds as the single
    // limit in the second case.
    const Case cases[] = {{"MaxVertexMov 0.05", 0.05f, false}, {"mesh bounds", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = SheetMesh(30);
        DeformableMesh& part = Part(mesh, [&](DeformableMesh& p) {
            p.MaxVertexMov = c.maxVertexMov;
            p.LimitDeformationToMeshBounds = c.limitToBounds;
            p.RandomFactorDeformation = 0.5f;
        });
        platform::Random random(7);
        for (int i = 0; i < 200; ++i) {
            Vec3 at{random.Range(-0.5f, 0.5f), random.Range(-0.5f, 0.5f), 0};
            Vec3 push{random.Range(-1.f, 1.f), random.Range(-1.f, 1.f), random.Range(-1.f, 1.f)};
            // The direction is at most √3 long, so a push can reach about 1.04. That asks for far
            // more than the 0.05 limit, and near the edge of the sheet it can point out of the
            // box.
            part.Deform(at, push * random.Range(0.05f, 0.6f));
        }
        app.Frames(1);
        const platform::Bounds& box = combat::MeshCache::GetMeshCache(mesh).Bounds;
        for (std::size_t i = 0; i < mesh->VertexCount(); ++i) {
            Vec3 q = part.deformedMesh->Vertices()[i];
            if (c.maxVertexMov > 0) {
                ASSERT_LE(Distance(q, mesh->Vertices()[i]), c.maxVertexMov * 1.0001f) << i;
            }
            if (c.limitToBounds) {
                ASSERT_TRUE(box.Contains(q)) << i;
            }
        }
        // A part that ignored the dents would keep within both limits too; this rules that out.
        EXPECT_GT(LargestMove(part, *mesh), 0.01f);
    }
}

// Repair takes away a share of the displacement that is left, not of the first dent. Two halves
// leave 0.5 × 0.5 = 0.25, so a vertex dented by 0.3 stands at 0.075 afterwards.
TEST_F(DeformableMeshTest, RepairHalvesDentsAndAFullRepairRestoresTheRestMesh) {
    auto mesh = SheetMesh(20);
    DeformableMesh& part =
        Part(mesh, [](DeformableMesh& p) { p.LimitDeformationToMeshBounds = false; });
    part.Deform({0, 0, 0}, {0, 0, 0.3f});
    part.Deform({0.3f, 0.2f, 0}, {0.1f, 0, -0.2f});
    app.Frames(1);
    std::vector<Vec3> dented = part.deformedVertices;
    ASSERT_GT(part.StructuralDamage(), 0);
    int applications = 0;
    // Added after the first frame, so that applying the dents themselves is not counted.
    part.OnDeform.Add([&](DeformableMesh&) { ++applications; });

    part.Repair(0.5f);
    part.Repair(0.5f);
    EXPECT_EQ(applications, 2) << "repairs apply at once";
    for (std::size_t i = 0; i < mesh->VertexCount(); ++i) {
        Vec3 rest = mesh->Vertices()[i];
        Vec3 expected = rest + (dented[i] - rest) * 0.25f;
        ASSERT_NEAR(Distance(part.deformedMesh->Vertices()[i], expected), 0, 1e-6f) << i;
    }

    part.Repair(1);
    EXPECT_EQ(part.deformedMesh->Vertices(), mesh->Vertices());
    EXPECT_EQ(part.StructuralDamage(), 0);
}

// The dents have radius 0.15 and lie 0.6 apart. The repair reaches 0.2 around the right one, so it
// ends at x = 0.1 and misses the left dent, which ends at x = -0.15.
TEST_F(DeformableMeshTest, ARepairNearAPointLeavesDentsElsewhere) {
    auto mesh = SheetMesh(20);
    DeformableMesh& part = Part(mesh);
    part.Deform({-0.3f, 0, 0}, {0, 0, 0.15f});
    part.Deform({0.3f, 0, 0}, {0, 0, 0.15f});
    // The dents are still waiting for the end of the frame here; the repair works on
    // deformedVertices and does not need them applied first.
    part.Repair(1, Vec3{0.3f, 0, 0}, 0.2f);
    // The sheet has 21 vertices a row; (0.3, 0) is vertex 16 of row 10, (-0.3, 0) vertex 4.
    EXPECT_EQ(part.deformedVertices[10 * 21 + 16].z, 0);
    EXPECT_GT(part.deformedVertices[10 * 21 + 4].z, 0.1f);
}

TEST_F(DeformableMeshTest, DentsOfOneFrameReachTheMeshOnceAtItsEnd) {
    auto mesh = SheetMesh(20);
    DeformableMesh& part = Part(mesh);
    int applications = 0;
    part.OnDeform.Add([&](DeformableMesh&) { ++applications; });
    // Read before the first dent, while the filter still draws the shared sheet. The copy made by
    // the dent is expected to carry this number on, so a difference later means a write.
    std::uint64_t version = part.MeshFilter->DrawnMesh()->Version();
    for (float x : {-0.3f, 0.0f, 0.3f})
        part.OnCollisionBegin(Contact({x, 0, 0}, {0, 0, 1}, {0, 0, 8}));
    EXPECT_EQ(applications, 0);
    ASSERT_EQ(part.deformedMesh, part.MeshFilter->DrawnMesh()) << "the first dent made a copy";
    EXPECT_EQ(part.deformedMesh->Version(), version) << "nothing written during the contacts";
    EXPECT_EQ(part.StructuralDamage(), 0) << "damage reads the mesh as last applied";

    app.Frames(1);
    EXPECT_EQ(applications, 1);
    EXPECT_GT(part.StructuralDamage(), 0);
    std::uint64_t applied = part.deformedMesh->Version();
    app.Frames(3);
    EXPECT_EQ(applications, 1);
    EXPECT_EQ(part.deformedMesh->Version(), applied) << "frames without dents write nothing";
}

TEST_F(DeformableMeshTest, StructuralDamageIsTheMeanDisplacementScaledToTheMeshShape) {
    // A 1 × 0.1 × 0.5 box of four vertices: the thin axes weigh 10 and 2 times more.
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->SetVertices({{0, 0, 0}, {1, 0.1f, 0.5f}, {0.5f, 0.05f, 0.25f}, {0.5f, 0.05f, 0.3f}});
    mesh->SetTriangles({0, 1, 2, 1, 2, 3});
    DeformableMesh& part =
        Part(mesh, [](DeformableMesh& p) { p.LimitDeformationToMeshBounds = false; });
    // Deform makes the part's own copy by itself. Here deformedVertices is edited directly, so the
    // copy has to be asked for first, and ImmediateApplyChanges then carries the edit into the
    // mesh that the damage is read from.
    part.MakeOwnCopy();
    part.deformedVertices[2] += {0.04f, 0.004f, 0};
    part.ImmediateApplyChanges();
    // Mean per axis: (0.01, 0.001, 0); scaled by (1, 10, 2): (0.01, 0.01, 0).
    EXPECT_NEAR(part.StructuralDamage(), std::sqrt(2.f) * 0.01f, 1e-6f);
}

TEST_F(DeformableMeshTest, PartsBelowAMasterTakeItsSettingsUnlessTheyOverrideThem) {
    auto& root = app.Scene().CreateObject("Car");
    // The root stays off while the car is built. Part switches its own object on, but below an
    // inactive root that creates nothing yet, so master and parts come to life together once their
    // settings are final.
    root.SetActive(false);
    root.AddComponent<platform::Rigidbody>();
    auto& master = root.AddComponent<DeformableMesh>();
    master.Hardness = 3;
    master.MaxVertexMov = 0.2f;
    master.RandomFactorDeformation = 0.4f;
    master.DeformationsScale = {1, 0.5f, 1};
    master.DeformMeshCollider = true;
    master.DeformedColor = {0.2f, 0.1f, 0.1f, 1};
    master.ColorDeformationDistance = 0.3f;
    master.MaxDeformationRadius = 0.9f;
    // These differ from the master's values, so that a wrongly copied one would show: the radius
    // is 0.4 here and 0.9 there.
    auto own = [](DeformableMesh& p) {
        p.MaxDeformationRadius = 0.4f;
        p.LimitDeformationToMeshBounds = false;
        p.RecalculateNormals = RecalculateNormalsStrategy::DontRecalculate;
    };
    DeformableMesh& copied = Part(SheetMesh(4), own, &root.GetTransform(), "Pane");
    DeformableMesh& kept = Part(
        SheetMesh(4),
        [&](DeformableMesh& p) {
            own(p);
            p.OverrideMaster = true;
        },
        &root.GetTransform(), "Kept");
    root.SetActive(true);

    EXPECT_EQ(copied.FindMaster(), &master);
    EXPECT_EQ(copied.Hardness, 3);
    EXPECT_EQ(copied.MaxVertexMov, 0.2f);
    EXPECT_EQ(copied.RandomFactorDeformation, 0.4f);
    EXPECT_EQ(copied.DeformationsScale, (Vec3{1, 0.5f, 1}));
    EXPECT_TRUE(copied.DeformMeshCollider);
    EXPECT_EQ(copied.DeformedColor, (Color{0.2f, 0.1f, 0.1f, 1}));
    EXPECT_EQ(copied.ColorDeformationDistance, 0.3f);
    EXPECT_EQ(copied.MaxDeformationRadius, 0.4f) << "radius, bounds and normals stay the part's";
    EXPECT_FALSE(copied.LimitDeformationToMeshBounds);
    EXPECT_EQ(copied.RecalculateNormals, RecalculateNormalsStrategy::DontRecalculate);
    EXPECT_EQ(kept.Hardness, 1);
    EXPECT_EQ(kept.MaxVertexMov, 0);
    EXPECT_EQ(master.FindMaster(), nullptr) << "a part with its own body has no master";
}

TEST_F(DeformableMeshTest, EachContactDentsThePartThatOwnsItsCollider) {
    auto& root = app.Scene().CreateObject("Car");
    root.SetActive(false);
    root.AddComponent<platform::Rigidbody>();
    // This collider sits on a child without a part of its own, so it counts for the part on the
    // root.
    auto& bodyBox = app.Scene()
                        .CreateObject("Body", &root.GetTransform())
                        .AddComponent<platform::BoxCollider>();
    root.AddComponent<platform::MeshFilter>().sharedMesh = SheetMesh(10);
    auto& hull = root.AddComponent<DeformableMesh>();
    DeformableMesh& pane = Part(SheetMesh(10), {}, &root.GetTransform(), "Pane");
    auto& paneBox = pane.Object().AddComponent<platform::BoxCollider>();
    root.SetActive(true);

    platform::Collision c = Contact({0, 0, 0}, {0, 0, 1}, {0, 0, 10}, &bodyBox);
    c.contacts.push_back({{0.2f, 0, 0}, {0, 0, 1}, 0, &paneBox, nullptr});
    // The hull looks up which part owns the collider of each contact and passes the dent on, so
    // the pane is already dented by this call.
    hull.OnCollisionBegin(c);
    // The pane's object hears the same report again and leaves it to the body's part.
    pane.OnCollisionBegin(c);
    app.Frames(1);

    // This sheet has 11 vertices a row, 0.1 apart, so column 5 is x = 0 and column 7 is x = 0.2.
    // That second point lies just on the edge of the hull's dent and would move by 0.2 if the
    // pane's contact counted for the hull.
    EXPECT_NEAR(hull.deformedVertices[5 * 11 + 5].z, 0.2f, 1e-6f);
    EXPECT_NEAR(hull.deformedVertices[5 * 11 + 7].z, 0, 1e-6f)
        << "the pane's point is not the hull's";
    EXPECT_NEAR(pane.deformedVertices[5 * 11 + 7].z, 0.2f, 1e-6f) << "dented once, not twice";
    ASSERT_EQ(hull.ColliderXDeformablesCache.size(), 2u);
    EXPECT_EQ(hull.ColliderXDeformablesCache[1].Deformable.Get(), &pane);
}

TEST_F(DeformableMeshTest, DentedVerticesAreTintedByHowFarTheyMoved) {
    const Color paint{0.8f, 0.1f, 0.1f, 1};
    auto mesh = SheetMesh(40, paint);
    DeformableMesh& part = Part(mesh, [](DeformableMesh& p) {
        p.ColorDeformationDistance = 0.1f;
        p.DeformedColor = {0, 0, 0, 1};
    });
    part.Deform({0, 0, 0}, {0, 0, 0.1f});
    app.Frames(1);
    const auto& colors = part.deformedMesh->Colors();
    EXPECT_EQ(colors[At(20, 20)], (Color{0, 0, 0, 1})) << "moved the full distance";
    float moved = part.deformedVertices[At(22, 20)].z;  // 5 cm away
    // The tint grows with the square of the distance moved. This vertex takes 1 - 0.05² / 0.1² =
    // 0.75 of the push and moves 0.075, so t is 0.5625 and the red goes from 0.8 to 0.35.
    float t = moved * moved / 0.01f;
    EXPECT_NEAR(colors[At(22, 20)].r, 0.8f * (1 - t), 1e-5f);
    EXPECT_EQ(colors[At(30, 20)], paint) << "untouched";

    part.OnGetDeformationColor.Add([](DeformableMesh&, Color& c) {
        c = {0, 0, 1, 1};
        return true;
    });
    // The colour is settled when Deform is called, not when the frame is applied: this dent turns
    // blue although the refusing handler is added before the frame ends.
    part.Deform({0.3f, 0, 0}, {0, 0, 0.1f});
    part.OnGetDeformationColor.Add([](DeformableMesh&, Color&) { return false; });
    part.Deform({-0.3f, 0, 0}, {0, 0, 0.1f});
    app.Frames(1);
    EXPECT_EQ(colors[At(32, 20)], (Color{0, 0, 1, 1})) << "a handler chose the tint";
    EXPECT_EQ(colors[At(8, 20)], paint) << "the last handler said no";

    part.Repair(1);
    EXPECT_EQ(part.deformedMesh->Colors()[At(20, 20)], paint) << "repair returns the paint";
}

TEST_F(DeformableMeshTest, NewPaintBecomesTheColourThatRepairsReturnTo) {
    auto mesh = SheetMesh(20, Color{1, 0, 0, 1});
    DeformableMesh& part =
        Part(mesh, [](DeformableMesh& p) { p.ColorDeformationDistance = 0.05f; });
    const Color blue{0, 0, 1, 1};
    part.MeshFilter->GetMesh()->SetColors(std::vector<Color>(mesh->VertexCount(), blue));
    // The repair goes back to the colours saved here, so the call comes before the dent, while the
    // vertices are still plain blue.
    part.SetCurrentVertexColorsAsOriginal();
    part.Deform({0, 0, 0}, {0, 0, 0.1f});
    part.Repair(1);
    EXPECT_EQ(part.deformedMesh->Colors(), std::vector<Color>(mesh->VertexCount(), blue));

    // This sheet was made without paint. The saved array still gets one entry per vertex: 5 × 5 in
    // the grid and the 2 that give depth, 27 in all.
    DeformableMesh& bare = Part(SheetMesh(4));
    bare.SetCurrentVertexColorsAsOriginal();
    ASSERT_TRUE(bare.savedColors);
    EXPECT_EQ(*bare.savedColors, std::vector<Color>(bare.deformedVertices.size(), Color::White()))
        << "a mesh without colours counts as white";
}

TEST_F(DeformableMeshTest, AMeshThatLetItsArraysGoDentsAsAKeptOneAndStaysLight) {
    // As the renderer leaves a drawn asset: its arrays let go, its file able to make them again.
    int reads = 0;
    auto released = SheetMesh(40);
    released->SetSource([&reads](platform::Mesh& out) {
        ++reads;
        out = *SheetMesh(40);
    });
    released->ReleaseArrays();
    DeformableMesh& kept = Part(SheetMesh(40));
    DeformableMesh& light = Part(released);
    app.Frames(1);
    EXPECT_EQ(reads, 0) << "binding reads nothing";
    // The bounds outlive the arrays, so the cache can hold the box without a read.
    EXPECT_TRUE(light.meshCache->Bounds.Min() == kept.meshCache->Bounds.Min());
    EXPECT_TRUE(light.meshCache->Bounds.Max() == kept.meshCache->Bounds.Max());

    for (DeformableMesh* part : {&kept, &light})
        part->Deform({0.1f, 0, 0}, {0, 0, 0.15f});
    app.Frames(1);
    EXPECT_TRUE(released->ArraysReleased()) << "the asset keeps no arrays for its dented copy";
    EXPECT_EQ(reads, 2) << "once for the rest data, once for the part's own copy";
    EXPECT_EQ(light.deformedVertices, kept.deformedVertices);
    EXPECT_EQ(light.deformedMesh->Normals(), kept.deformedMesh->Normals());
    EXPECT_GT(light.StructuralDamage(), 0);
    EXPECT_EQ(light.StructuralDamage(), kept.StructuralDamage());
}

TEST_F(DeformableMeshTest, OnlyDeformedVerticesAndTheirNeighboursGetNewNormals) {
    auto mesh = SheetMesh(20);
    DeformableMesh& part = Part(mesh, [](DeformableMesh& p) {
        p.RecalculateNormals = RecalculateNormalsStrategy::RecalculateOnlyForDeformed;
    });
    part.Deform({0, 0, 0}, {0, 0, 0.12f});
    app.Frames(1);
    const auto& normals = part.deformedMesh->Normals();
    // Vertices are 0.05 apart and the dent has radius 0.12. Column 11 is 0.05 from the centre and
    // moves. Column 13 is 0.15 away and stays, but it shares triangles with column 12, which
    // moves, so its normal has to change as well.
    std::size_t moved = 10 * 21 + 11, neighbour = 10 * 21 + 13, far = 2 * 21 + 2;
    // 1 marks a vertex that moved, 2 an unmoved one beside it, 0 one that keeps the normal of the
    // rest mesh.
    EXPECT_EQ(part.alteredVertices[moved], 1);
    EXPECT_EQ(part.alteredVertices[neighbour], 2);
    EXPECT_EQ(part.alteredVertices[far], 0);
    EXPECT_LT(normals[moved].z, 0.999f) << "the slope of the dent";
    EXPECT_EQ(normals[far], mesh->Normals()[far]);
}

TEST_F(DeformableMeshTest, NormalsAfterManyDentsAndARepairEqualAFullRecompute) {
    // Unwatched, the dents leave the normals alone; the first application watched again
    // catches up with all of them.
    struct Case {
        RecalculateNormalsStrategy strategy;
        bool unwatchedUntilRepair;
    };
    for (Case c : {Case{RecalculateNormalsStrategy::Recalculate, false},
                   Case{RecalculateNormalsStrategy::RecalculateOnlyForDeformed, false},
                   Case{RecalculateNormalsStrategy::Recalculate, true},
                   Case{RecalculateNormalsStrategy::RecalculateOnlyForDeformed, true}}) {
        RecalculateNormalsStrategy strategy = c.strategy;
        SCOPED_TRACE(static_cast<int>(strategy) + (c.unwatchedUntilRepair ? 10 : 0));
        // The app is shared by the cases, so each sets this anew, before its part is made, and
        // does not inherit the state of the one before.
        app.app.SetPresents(!c.unwatchedUntilRepair);
        auto mesh = SheetMesh(24);
        DeformableMesh& part = Part(mesh, [strategy](DeformableMesh& p) {
            p.RecalculateNormals = strategy;
            p.RandomFactorDeformation = 0.5f;
        });
        // Overlapping dents over several frames, one frame with two, then a partial repair.
        const Vec3 dents[] = {{0, 0, 0}, {0.1f, 0, 0}, {-0.3f, 0.2f, 0}, {0.12f, 0.05f, 0}};
        for (std::size_t i = 0; i < std::size(dents); ++i) {
            // The pushes grow from 0.08 to 0.14. No frame follows the second dent, so it is
            // applied together with the third.
            part.Deform(dents[i], {0, 0, 0.08f + 0.02f * static_cast<float>(i)});
            if (i != 1)
                app.Frames(1);
        }
        if (c.unwatchedUntilRepair) {
            EXPECT_EQ(part.deformedMesh->Normals(), mesh->Normals()) << "left for later";
            app.app.SetPresents(true);
        }
        // Half strength, within 0.1 of the third dent. It applies at once, so in the unwatched
        // cases this is the application that brings the overdue normals up to date.
        part.Repair(0.5f, Vec3{-0.3f, 0.2f, 0}, 0.1f);

        // The yardstick is a mesh with the dented vertices and the same triangles, its normals
        // computed from nothing. The comparison is exact, so normals updated piece by piece must
        // come to the very same values.
        platform::Mesh full;
        full.SetVertices(part.deformedVertices);
        full.SetTriangles(mesh->Triangles());
        full.RecalculateNormals();
        const auto& normals = part.deformedMesh->Normals();
        ASSERT_EQ(normals.size(), full.Normals().size());
        std::size_t bent = 0;
        for (std::size_t i = 0; i < normals.size(); ++i) {
            bool rest = part.alteredVertices[i] == 0;
            // A vertex counts as moved from 1e-5 on, the root of 1e-10; a smaller remainder is
            // taken as rest and must not carry the mark 1.
            bool moved = (part.deformedVertices[i] - mesh->Vertices()[i]).SquaredLength() >= 1e-10f;
            if (strategy == RecalculateNormalsStrategy::RecalculateOnlyForDeformed) {
                EXPECT_EQ(part.alteredVertices[i] == 1, moved) << i;
            }
            if (strategy == RecalculateNormalsStrategy::RecalculateOnlyForDeformed && rest) {
                EXPECT_EQ(normals[i], mesh->Normals()[i]) << i;
            } else {
                EXPECT_EQ(normals[i], full.Normals()[i]) << i;
                bent += normals[i] != mesh->Normals()[i];
            }
        }
        EXPECT_GT(bent, 10u) << "the dents must have bent some normals";
    }
}

TEST_F(DeformableMeshTest, AMeshColliderFollowsTheDentsOnlyWhenAskedAndAfterTheFrame) {
    for (bool follow : {true, false}) {
        SCOPED_TRACE(follow ? "follows" : "stays at rest");
        auto mesh = SheetMesh(10);
        auto& object = app.Scene().CreateObject("Part");
        object.SetActive(false);
        object.AddComponent<platform::MeshFilter>().sharedMesh = mesh;
        auto& collider = object.AddComponent<platform::MeshCollider>();
        // One triangle in place of the sheet's 200, so the index count tells whether the collider
        // was rebuilt from the dented mesh: 3 before, 600 after.
        collider.SetMesh(mesh->Vertices(), {0, 1, 2});
        auto& part = object.AddComponent<DeformableMesh>();
        part.DeformMeshCollider = follow;
        object.SetActive(true);
        int version = collider.MeshVersion();
        part.OnCollisionBegin(Contact({0, 0, 0}, {0, 0, 1}, {0, 0, 10}));
        EXPECT_EQ(collider.MeshVersion(), version) << "never rebuilt inside a contact";
        app.Frames(1);
        EXPECT_EQ(collider.vertices, follow ? part.deformedVertices : mesh->Vertices());
        EXPECT_EQ(collider.triangles.size(), follow ? mesh->Triangles().size() : 3u);
    }
}

// The object has no MeshFilter. With a mesh this contact would dent 0.2 deep, so it is the missing
// mesh and not the speed filter that keeps LastContact empty. Both damage values must be 0, not
// the result of dividing by no vertices.
TEST_F(DeformableMeshTest, PartsWithoutAMeshIgnoreContactsDentsAndRepairs) {
    auto& object = app.Scene().CreateObject("Empty");
    auto& part = object.AddComponent<DeformableMesh>();
    part.OnCollisionBegin(Contact({0, 0, 0}, {0, 0, 1}, {0, 0, 10}));
    part.Deform({0, 0, 0}, {0, 0, 1});
    part.Repair(1);
    app.Frames(1);
    EXPECT_FALSE(part.LastContact);
    EXPECT_EQ(part.StructuralDamage(), 0);
    EXPECT_EQ(part.AverageStructuralDamage(), 0);
}

// The physics world reports contacts only to objects whose components ask for them: a body
// whose part is its only component that cares must dent all the same.
TEST_F(DeformableMeshTest, ABodyWithOnlyThePartDentsWhereItLandsOnTheFloor) {
    auto& floor = app.Scene().CreateObject("Floor");
    floor.SetActive(false);
    floor.GetTransform().localPosition = {0, -1, 0};
    floor.AddComponent<platform::BoxCollider>().size = {100, 2, 100};
    floor.SetActive(true);

    // The sheet lies flat, on the underside of a thin box body.
    auto& crate = app.Scene().CreateObject("Crate");
    crate.SetActive(false);
    crate.GetTransform().localPosition = {0, 1, 0};
    // Turned by 90° about x, the sheet faces up and down, so the fall goes along its normal and
    // the 0.1 side of the box becomes its height.
    crate.GetTransform().localRotation = platform::Quat::Euler(90, 0, 0);
    auto& body = crate.AddComponent<platform::Rigidbody>();
    body.mass = 50;
    auto& box = crate.AddComponent<platform::BoxCollider>();
    box.size = {1, 1, 0.1f};
    auto mesh = SheetMesh(20);
    crate.AddComponent<platform::MeshFilter>().sharedMesh = mesh;
    auto& part = crate.AddComponent<DeformableMesh>();
    crate.SetActive(true);
    // Guards the premise before the fall: with another listener on the crate the reports would
    // come anyway, and the test would pass without the part asking for them.
    for (const auto& component : crate.Components()) {
        if (component.get() != &part) {
            ASSERT_FALSE(component->ListensForContacts()) << "the part is the only listener";
        }
    }

    // From a height of 1 the underside has 0.95 to fall, less than 0.08 s at 12 m/s, so half a
    // second leaves time to land.
    body.SetVelocity({0, -12, 0});
    app.RunFor(0.5);
    ASSERT_LT(crate.GetTransform().Position().y, 0.2f) << "the crate has landed";
    EXPECT_TRUE(part.LastContact.has_value());
    EXPECT_GT(LargestMove(part, *mesh), 0.02f);
}

TEST_F(DeformableMeshTest, AZeroHardnessIsRaisedAndTheRandomShareClamped) {
    DeformableMesh& part = Part(SheetMesh(10), [](DeformableMesh& p) {
        p.Hardness = 0;
        p.RandomFactorDeformation = 3;
        p.MaxDeformationRadius = 0.2f;
    });
    part.Deform({0, 0, 0}, {0, 0, 0.001f});
    EXPECT_EQ(part.Hardness, 0.01f);
    EXPECT_EQ(part.RandomFactorDeformation, 1);
    app.Frames(1);
    // Dividing by a hardness of zero would spread infinities or NaN into the mesh, which the
    // checks of the two settings alone would not show.
    for (Vec3 v : part.deformedMesh->Vertices())
        ASSERT_TRUE(v.IsFinite());
}

TEST_F(DeformableMeshTest, AverageDamageCoversTheActivePartsBelow) {
    auto& root = app.Scene().CreateObject("Car");
    root.SetActive(false);
    root.AddComponent<platform::MeshFilter>().sharedMesh = SheetMesh(10);
    auto& hull = root.AddComponent<DeformableMesh>();
    DeformableMesh& pane = Part(SheetMesh(10), {}, &root.GetTransform(), "Pane");
    root.SetActive(true);
    pane.Deform({0, 0, 0}, {0, 0, 0.3f});
    app.Frames(1);
    // The mean counts the part it is asked of as well: the undented hull gives 0, so the result is
    // (0 + the pane's damage) / 2.
    EXPECT_NEAR(hull.AverageStructuralDamage(), pane.StructuralDamage() / 2, 1e-7f);
    pane.Object().SetActive(false);
    EXPECT_EQ(hull.AverageStructuralDamage(), 0);
}

}  // namespace
}  // namespace crumple::testing
