/*
 * Builds small scenes by hand and checks what lands in their DrawList and in which order. A test
 * places a camera and objects through the fixture and the scene, then mostly calls Build(), which
 * runs a frame and asks the scene's RenderSystem for the list. The two tests about the sun's
 * shadow map call DrawList::Build directly instead, because they choose the shadow map flag
 * themselves. Opaque meshes are read straight from their list, while a blended entry carries an
 * index into transparentMeshes or quads, so blended draw order has to be followed through that
 * index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ShadowProjector.h"
#include "platform/render/SpriteRenderer.h"

namespace crumple::testing {
namespace {

using Blend = platform::Material::Blend;
using platform::Color;
using platform::Vec3;

class DrawListTest : public ::testing::Test {
protected:
    // The frame runs before the list is built, which is how the particle test gets its burst.
    // Every call moves the app on by another frame, so a test that builds twice sees two different
    // moments.
    platform::DrawList Build() {
        app.Frames(1);
        return platform::RenderSystem::Of(scene)->BuildDrawList();
    }

    // The order of these members matters: scene is loaded from app and fixture is made from scene,
    // so each initialiser needs the member above it.
    TestApp app;
    platform::Scene& scene = app.app.LoadEmptyScene();
    RenderFixture fixture{scene};
};

TEST_F(DrawListTest, GroupsOpaqueByMaterialAndSortsBlendedFarToNear) {
    fixture.AddCamera({0, 2, -10}, {0, 0, 0});
    auto& red = fixture.AddBox("Red", {-2, 0, 0}, {1, 1, 1}, Color::Red());
    fixture.AddBox("Green", {0, 0, 0}, {1, 1, 1}, Color::Green());
    // Two objects sharing one material must sit next to each other in the opaque list.
    auto& red2 = fixture.AddBox("Red2", {2, 0, 0}, {1, 1, 1}, Color::Red());
    // Copying the pointers makes both boxes refer to one Material object, which is what the
    // pointer comparison below looks for.
    red2.sharedMaterials = red.sharedMaterials;
    fixture.AddBox("NearGlass", {0, 0, -5}, {1, 1, 0.1f}, {0, 0, 1, 0.3f}, Blend::Transparent);
    fixture.AddBox("FarGlass", {0, 0, 5}, {1, 1, 0.1f}, {0, 0, 1, 0.3f}, Blend::Transparent);

    auto list = Build();
    ASSERT_EQ(list.opaque.size(), 3u);
    // Among three entries the sharing pair is adjacent at 0 and 1 or at 1 and 2. The one
    // arrangement that fails is the green box between the two reds.
    EXPECT_TRUE(list.opaque[0].material == list.opaque[1].material ||
                list.opaque[1].material == list.opaque[2].material);
    ASSERT_EQ(list.blended.size(), 2u);
    // Seen from z = -10, the glass at z = 5 is about 15 units away and the glass at z = -5 about
    // 5. The farther one must come first so that the nearer one blends over it.
    EXPECT_EQ(list.transparentMeshes[list.blended[0].index].material->name, "FarGlass");
    EXPECT_EQ(list.transparentMeshes[list.blended[1].index].material->name, "NearGlass");
}

TEST_F(DrawListTest, OpaquePiecesAtOneDistanceDrawByMaterialNameWhereverTheyLieInMemory) {
    // Coplanar pieces (a lamp on its housing) show whichever draws last: an order taken from
    // addresses would change the picture with every change of the heap.
    fixture.AddCamera({0, 2, -10}, {0, 0, 0});
    // Both boxes have the same place, size and empty name, so the materials are all that is left
    // to tell them apart.
    auto& first = fixture.AddBox("", {0, 0, 0}, {1, 1, 1}, Color::Red());
    auto& second = fixture.AddBox("", {0, 0, 0}, {1, 1, 1}, Color::Green());
    // The name that sorts first goes to the material at the higher address.
    bool firstIsLower = first.sharedMaterials[0].get() < second.sharedMaterials[0].get();
    // An order by address would put the material at the lower address, "Steel", first. Name order
    // puts "Lamp" first, so the two rules disagree wherever the heap placed the materials.
    first.sharedMaterials[0]->name = firstIsLower ? "Steel" : "Lamp";
    second.sharedMaterials[0]->name = firstIsLower ? "Lamp" : "Steel";

    auto list = Build();
    ASSERT_EQ(list.opaque.size(), 2u);
    // The tie has to be exact. With any difference in distance the names might not decide the
    // order, and the checks below would prove nothing.
    ASSERT_EQ(list.opaque[0].distance, list.opaque[1].distance);
    EXPECT_EQ(list.opaque[0].material->name, "Lamp");
    EXPECT_EQ(list.opaque[1].material->name, "Steel");
}

TEST_F(DrawListTest, LeavesOutHiddenDisabledAndCulledObjects) {
    fixture.AddCamera({0, 2, -10}, {0, 0, 0});
    fixture.AddBox("Shown", {0, 0, 0}, {1, 1, 1}, Color::Red());
    // This switches off the whole object, while the next box keeps its object active and only
    // disables the renderer.
    fixture.AddBox("Inactive", {1, 0, 0}, {1, 1, 1}, Color::Red()).Object().SetActive(false);
    fixture.AddBox("Disabled", {-1, 0, 0}, {1, 1, 1}, Color::Red()).SetEnabled(false);
    // The camera stands at z = -10 and looks towards +z, so this box is 20 units behind it.
    fixture.AddBox("Behind", {0, 0, -30}, {1, 1, 1}, Color::Red());
    auto& parent = scene.CreateObject("HiddenParent");
    fixture.AddBox("Child", {0, 1, 0}, {1, 1, 1}, Color::Red(), Blend::Opaque,
                   &parent.GetTransform());
    // The child's own active flag is never touched; it has to disappear because its parent is
    // inactive.
    parent.SetActive(false);
    auto list = Build();
    ASSERT_EQ(list.opaque.size(), 1u);
    EXPECT_EQ(list.opaque[0].material->name, "Shown");
}

TEST_F(DrawListTest, AChildSpriteLiesOverItsParentAtTheSameDistance) {
    fixture.AddCamera({0, 2, -10}, {0, 0, 0});
    auto& bar = scene.CreateObject("Bar");
    bar.AddComponent<platform::SpriteRenderer>().color = {0.1f, 0.1f, 0.1f, 0.8f};
    // Fill draws nothing itself, so the green sprite is a grandchild of the bar's sprite. The
    // ordering has to hold across that empty level.
    auto& fill = scene.CreateObject("Fill", &bar.GetTransform());
    auto& sprite = scene.CreateObject("Sprite", &fill.GetTransform());
    sprite.AddComponent<platform::SpriteRenderer>().color = Color::Green();
    auto list = Build();
    ASSERT_EQ(list.blended.size(), 2u);
    EXPECT_EQ(list.quads[list.blended[1].index].color, Color::Green()) << "drawn last";
}

TEST_F(DrawListTest, AFloatingBarDrawsItsFrameThenItsBackThenItsFillOffCentreToo) {
    // The arrangement of a car's floating bar, left of the view's centre with the fill at half:
    // the fill's centre lies farther from the camera than the bar's, yet must stay on top.
    fixture.AddCamera({0, 2, -10}, {0, 2, 0});
    auto& bar = scene.CreateObject("Bar");
    bar.GetTransform().SetPosition({-4, 2, 0});
    auto& back = bar.AddComponent<platform::SpriteRenderer>();
    back.color = {0.05f, 0.06f, 0.1f, 0.6f};
    back.width = 1.2f;
    back.height = 0.12f;
    back.border = 0.02f;
    back.borderColor = Color::White();
    auto& fill = scene.CreateObject("Fill", &bar.GetTransform());
    // The fill starts at the bar's left end, half of 1.2 from its centre, and the scale of 0.5
    // shrinks towards that end. The sprite's centre lands at x = -4 - 0.6 + 0.5 * 0.6 = -4.3,
    // about 10.89 from the camera against 10.77 for the bar, so sorting by distance alone would
    // draw the fill first.
    fill.GetTransform().localPosition = {-0.6f, 0, 0};
    fill.GetTransform().localScale = {0.5f, 1, 1};
    auto& sprite = scene.CreateObject("Sprite", &fill.GetTransform());
    sprite.GetTransform().localPosition = {0.6f, 0, 0};
    sprite.AddComponent<platform::SpriteRenderer>().color = Color::Green();

    auto list = Build();
    // Two sprites give three entries, because the border is a quad of its own behind the back.
    ASSERT_EQ(list.blended.size(), 3u);
    const auto& frame = list.quads[list.blended[0].index];
    EXPECT_EQ(frame.color, Color::White()) << "the frame first";
    // The border of 0.02 is added on both sides: 1.2 + 0.04 = 1.24 across and 0.12 + 0.04 = 0.16
    // high.
    EXPECT_NEAR(Distance(frame.corners[0], frame.corners[1]), 1.24f, 1e-4f);
    EXPECT_NEAR(Distance(frame.corners[1], frame.corners[2]), 0.16f, 1e-4f);
    EXPECT_EQ(list.quads[list.blended[1].index].color, back.color) << "then the back";
    EXPECT_EQ(list.quads[list.blended[2].index].color, Color::Green()) << "the fill last";
}

TEST_F(DrawListTest, ParticlesBecomeCameraFacingDiscs) {
    fixture.AddCamera({0, 0, -10}, {0, 0, 0});
    auto& ps = scene.CreateObject("Smoke").AddComponent<platform::ParticleSystem>();
    // With no steady emission the burst is the only source, which makes the count of five exact.
    ps.rate = 0;
    ps.burstCount = 5;
    ps.additive = true;
    ps.edgeSoftness = 0.3f;
    auto list = Build();
    ASSERT_EQ(list.quads.size(), 5u);
    const auto& q = list.quads[0];
    EXPECT_EQ(q.shape, platform::QuadDraw::Shape::SoftDisc);
    EXPECT_TRUE(q.additive);
    EXPECT_FLOAT_EQ(q.softness, 0.3f) << "a dense puff keeps its solid middle";
    // Facing a camera that looks along +z: the quad's corners share one depth.
    EXPECT_NEAR(q.corners[0].z, q.corners[2].z, 1e-4f);
}

TEST_F(DrawListTest, AShadowLandsOnTheGroundOnlyWhenEnabledAndInReach) {
    fixture.AddCamera({0, 8, -10}, {0, 0, 0});
    auto& projector = scene.CreateObject("Projector");
    projector.GetTransform().SetPosition({0, 3, 0});
    auto& shadow = projector.AddComponent<platform::ShadowProjector>();
    shadow.size = 4;
    shadow.farClip = 5;
    // A flat ground at y = 0, as the physics world would report it.
    platform::RenderSystem::Of(scene)->SetGroundProbe(
        [](Vec3 origin, float reach, int) -> std::optional<platform::GroundHit> {
            // Stands in for a downward ray: from height 3 it reaches the ground, but from the
            // later height of 6 it misses, as the far clip is 5.
            if (origin.y > reach || origin.y < 0)
                return std::nullopt;
            return platform::GroundHit{{origin.x, 0, origin.z}, Vec3::Up(), origin.y};
        });

    auto list = Build();
    ASSERT_EQ(list.quads.size(), 1u);
    const auto& q = list.quads[0];
    EXPECT_TRUE(q.onGround);
    // The quad lies 0.02 above the ground at y = 0, not in the same plane as the surface it
    // darkens.
    EXPECT_NEAR(q.corners[0].y, 0.02f, 1e-4f);
    EXPECT_NEAR(Distance(q.corners[0], q.corners[1]), 4, 1e-3f);
    EXPECT_NEAR(q.color.a, shadow.opacity * 0.8f, 1e-3f) << "fades with height";

    shadow.SetEnabled(false);
    EXPECT_TRUE(Build().quads.empty()) << "switched off";
    // The projector must be enabled again before it is raised, or the empty list below would only
    // repeat the previous check.
    shadow.SetEnabled(true);
    projector.GetTransform().SetPosition({0, 6, 0});
    EXPECT_TRUE(Build().quads.empty()) << "the ground is beyond its far clip";
}

TEST_F(DrawListTest, WithAShadowMapTheSunCastsAndTheBlobsStayOut) {
    auto& camera = fixture.AddCamera({0, 8, -10}, {0, 0, 0});
    scene.CreateObject("Projector").AddComponent<platform::ShadowProjector>();
    scene.Find("Projector")->GetTransform().SetPosition({0, 3, 0});
    // This probe ignores its reach and always reports a hit, so a missing blob can only come from
    // the shadow map rule.
    platform::GroundProbe ground = [](Vec3 origin, float, int) {
        return std::optional<platform::GroundHit>{{{origin.x, 0, origin.z}, Vec3::Up(), origin.y}};
    };
    app.Frames(1);
    auto build = [&](bool shadowMap) {
        return platform::DrawList::Build(scene, camera, 320, 180, ground, shadowMap);
    };
    // No sun, nothing to cast with: the blobs stay.
    EXPECT_FALSE(build(true).frame.shadowMap);
    // Asking for a shadow map is not enough: without a sun the flag in the frame stays false and
    // the projector's blob is kept.
    EXPECT_EQ(build(true).quads.size(), 1u);

    // A wall just behind the camera, out of its view: its shadow may still fall into it.
    fixture.AddBox("Behind", {0, 2, -14}, {6, 4, 1}, Color::White());
    fixture.AddSun();
    auto mapped = build(true);
    EXPECT_TRUE(mapped.frame.shadowMap);
    EXPECT_TRUE(mapped.quads.empty()) << "no blob under the real shadow";
    EXPECT_GT(mapped.frame.shadowDepthRange, 10);
    // The wall is missing from the opaque list yet present among the casters, so the two lists
    // must be culled separately.
    EXPECT_TRUE(mapped.opaque.empty());
    ASSERT_EQ(mapped.shadowCasters.size(), 1u) << "the wall casts from out of view";
    auto blobs = build(false);
    EXPECT_FALSE(blobs.frame.shadowMap);
    EXPECT_EQ(blobs.quads.size(), 1u) << "the low quality keeps the blob";
    EXPECT_TRUE(blobs.shadowCasters.empty());
}

TEST_F(DrawListTest, TheSunsCastersAreWhatCastsInItsBoxSeenOrNot) {
    auto& camera = fixture.AddCamera({0, 8, -10}, {0, 0, 0});
    fixture.AddSun();
    fixture.AddBox("Car", {0, 1, 0}, {2, 1, 4}, Color::Red());
    fixture.AddBox("Stand", {4, 1, 0}, {2, 2, 2}, Color::White()).castShadows = false;
    fixture.AddBox("Glass", {-4, 1, 0}, {1, 1, 0.1f}, {0, 0, 1, 0.3f}, Blend::Transparent);
    fixture.AddBox("BeyondTheSun", {0, 1, 900}, {2, 2, 2}, Color::White());
    app.Frames(1);
    // Sorts the names so that the comparisons depend on which meshes are listed, not on their draw
    // order.
    auto names = [](const std::vector<platform::MeshDraw>& draws) {
        std::vector<std::string> out;
        for (const auto& d : draws)
            out.push_back(d.material->name);
        std::sort(out.begin(), out.end());
        return out;
    };
    auto list = platform::DrawList::Build(scene, camera, 320, 180, {}, true);
    // The glass is blended and so is absent here, and the box at z = 900 appears in neither list.
    // The stand is drawn but does not cast.
    EXPECT_EQ(names(list.opaque), (std::vector<std::string>{"Car", "Stand"}));
    EXPECT_EQ(names(list.shadowCasters), std::vector<std::string>{"Car"})
        << "in view or not, only what casts and stands in the sun's box";

    // A car that drives on casts from where it is now.
    scene.Find("Car")->GetTransform().SetPosition({2, 1, 3});
    app.Frames(1);
    list = platform::DrawList::Build(scene, camera, 320, 180, {}, true);
    ASSERT_EQ(list.shadowCasters.size(), 1u);
    // Column 3 of the model matrix holds the translation, so rows 0 and 2 give the car's new x and
    // z.
    EXPECT_NEAR(list.shadowCasters[0].model.At(0, 3), 2, 1e-5f);
    EXPECT_NEAR(list.shadowCasters[0].model.At(2, 3), 3, 1e-5f);
}

}  // namespace
}  // namespace crumple::testing
