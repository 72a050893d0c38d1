#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/DrawList.h"
#include "platform/render/ShadowView.h"

namespace crumple::testing {
namespace {

using platform::FrameView;
using platform::Matrix4;
using platform::Quat;
using platform::ShadowView;
using platform::Vec3;

constexpr int MapSize = platform::DrawList::ShadowMapSize;

FrameView Looking(Vec3 from, Vec3 at) {
    FrameView f;
    f.cameraPosition = from;
    f.view = Matrix4::View(from, Quat::LookRotation((at - from).Normalized()));
    f.projection = Matrix4::Perspective(60, 16.0f / 9, 0.3f, 400);
    f.viewProjection = f.projection * f.view;
    // The arena's sun: high, from one side.
    f.lightDirection = Quat::Euler(55, -35, 0) * Vec3::Forward();
    return f;
}

Vec3 InMap(const ShadowView& s, Vec3 world) {
    float clip[4];
    s.viewProjection.TransformHomogeneous(world, clip);
    return {clip[0] / clip[3], clip[1] / clip[3], clip[2] / clip[3]};
}

struct Case {
    const char* name;
    Vec3 camera, target;
    std::vector<Vec3> mustShadow;  // points on or above the ground that must lie in the map
};

TEST(ShadowViewTest, TheMapCoversWhatTheCameraSeesNearby) {
    const Case cases[] = {
        // Behind a car at a spawn point, as the follow camera sits: the car, the cars it drives
        // at and the ground ahead, and a floodlight's top beside it.
        {"follow",
         {0, 3.4f, -61.5f},
         {0, 2.1f, -55},
         {{0, 0, -55}, {0, 1.5f, -55}, {8, 0, -30}, {-10, 0, -20}, {0, 0, -61.5f}}},
        // The overview from a high corner: every corner of the yard.
        {"overview",
         {-92, 52, -92},
         {0, -6, 0},
         {{-75, 0, -75}, {75, 0, -75}, {-75, 0, 75}, {75, 0, 75}, {0, 4, 0}}},
    };
    for (const Case& c : cases) {
        ShadowView s = ShadowView::Fit(Looking(c.camera, c.target), MapSize);
        for (Vec3 p : c.mustShadow) {
            Vec3 m = InMap(s, p);
            EXPECT_LT(std::fabs(m.x), 1) << c.name << " x of " << p.x << ", " << p.z;
            EXPECT_LT(std::fabs(m.y), 1) << c.name << " y of " << p.x << ", " << p.z;
            EXPECT_GT(m.z, -1) << c.name << " depth of " << p.x << ", " << p.z;
            EXPECT_LT(m.z, 1) << c.name << " depth of " << p.x << ", " << p.z;
        }
    }
    // The low camera's map is sharp enough for a car: a dozen texels across its width.
    ShadowView follow = ShadowView::Fit(Looking({0, 3.4f, -61.5f}, {0, 2.1f, -55}), MapSize);
    EXPECT_LT(2 * follow.radius / MapSize, 0.15f);
}

TEST(ShadowViewTest, AMovingCameraMovesTheMapInWholeTexels) {
    // A point fixed in the world keeps its place within a texel: its shadow edge does not crawl.
    Vec3 post{3, 0.5f, -40};
    auto texelPhase = [&](float slide) {
        ShadowView s = ShadowView::Fit(Looking({slide, 3.4f, -61.5f}, {slide, 2.1f, -55}), MapSize);
        Vec3 m = InMap(s, post);
        float u = (m.x + 1) * 0.5f * MapSize, v = (m.y + 1) * 0.5f * MapSize;
        return std::make_pair(u - std::floor(u), v - std::floor(v));
    };
    auto still = texelPhase(0);
    for (float slide : {0.013f, 0.37f, 2.9f}) {
        auto moved = texelPhase(slide);
        EXPECT_NEAR(moved.first, still.first, 0.02f) << slide;
        EXPECT_NEAR(moved.second, still.second, 0.02f) << slide;
    }
}

}  // namespace
}  // namespace crumple::testing
