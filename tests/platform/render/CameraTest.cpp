#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Camera.h"

namespace crumple::platform {
namespace {

float Horizontal(float vertical, float aspect) {
    constexpr float Radians = 3.14159265f / 180;
    return 2 * std::atan(std::tan(vertical * Radians / 2) * aspect) / Radians;
}

TEST(CameraTest, ANarrowScreenWidensTheViewToKeepItsLeastAcrossAndNoMore) {
    struct Case {
        float minAcross;
        float aspect;
        float vertical;  ///< expected, or 0: whatever shows exactly `minAcross` across
    };
    const Case cases[] = {
        {0, 9 / 19.5f, 50},   // not asked for: the set field of view on every screen
        {64, 16 / 9.0f, 50},  // wide enough already
        {64, 9 / 19.5f, 0},   // a phone held upright
        {64, 1, 0},           // square
        {170, 0.05f, 150},    // never past the limit of a usable projection
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aspect);
        Camera camera;
        camera.fieldOfView = 50;
        camera.minHorizontalFieldOfView = c.minAcross;
        float vertical = camera.VerticalFieldOfView(c.aspect);
        if (c.vertical > 0)
            EXPECT_NEAR(vertical, c.vertical, 1e-3);
        else
            EXPECT_NEAR(Horizontal(vertical, c.aspect), c.minAcross, 1e-3);
    }
}

}  // namespace
}  // namespace crumple::platform
