#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"

namespace crumple::testing {
namespace {

using platform::Rect;
using platform::Vec2;

// A two-column panel as wide as a landscape screen allows, which stacks its second column under
// the first in a taller panel when the canvas cannot hold it with 20 px to spare either side.
constexpr const char* Menu = R"({"name": "Menu", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
         "sizeDelta": [1180, 680]},
        {"type": "NarrowPlacement", "belowCanvasWidth": 1220, "anchorMin": [0.5, 0.5],
         "anchorMax": [0.5, 0.5], "sizeDelta": [620, 1168]}],
     "children": [{"name": "Right", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "anchoredPosition": [620, 96], "sizeDelta": [520, 458]},
        {"type": "NarrowPlacement", "belowCanvasWidth": 1220, "anchorMin": [0, 0],
         "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [40, 584],
         "sizeDelta": [520, 458]}]}]}
]})";

TEST(NarrowPlacementTest, ANarrowCanvasStacksTheColumnsAndAWideOneKeepsThem) {
    struct Case {
        Vec2 screen;
        float scale;  // screen pixels per reference pixel
        Rect panel;   // reference pixels
        Vec2 right;   // its top-left corner, reference pixels
    };
    const Case cases[] = {
        {{1280, 720}, 1, {50, 20, 1180, 680}, {670, 116}},
        {{720, 1560}, 1, {50, 196, 620, 1168}, {90, 780}},
        {{1080, 2340}, 1.5f, {50, 196, 620, 1168}, {90, 780}},
        // Upright but nearly square: a canvas 1170 px wide is too narrow, one 1244 px wide not.
        {{1280, 1400}, 1.09375f, {275.14f, 56, 620, 1168}, {315.14f, 640}},
        {{1400, 1440}, 1.125f, {32.22f, 300, 1180, 680}, {652.22f, 396}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + " x " + std::to_string(c.screen.y));
        UiFixture ui;
        ui.Load(Menu, c.screen);
        Rect panel = ui.RectOf("Menu/Panel");
        Rect right = ui.RectOf("Menu/Panel/Right");
        EXPECT_NEAR(panel.x, c.panel.x * c.scale, 0.05f);
        EXPECT_NEAR(panel.y, c.panel.y * c.scale, 0.05f);
        EXPECT_NEAR(panel.width, c.panel.width * c.scale, 0.05f);
        EXPECT_NEAR(panel.height, c.panel.height * c.scale, 0.05f);
        EXPECT_NEAR(right.x, c.right.x * c.scale, 0.05f);
        EXPECT_NEAR(right.y, c.right.y * c.scale, 0.05f);
        EXPECT_NEAR(right.width, 520 * c.scale, 0.05f);
    }
}

TEST(NarrowPlacementTest, TheSameScreenSwitchesBackWhenTurnedSideways) {
    UiFixture ui;
    ui.Load(Menu, {720, 1560});
    ui.Ui().SetScreenSize({1560, 720});
    ui.Ui().Layout();
    EXPECT_NEAR(ui.RectOf("Menu/Panel").width, 1180, 0.05f);
    EXPECT_NEAR(ui.RectOf("Menu/Panel/Right").x, (1560 - 1180) / 2 + 620, 0.05f);
}

}  // namespace
}  // namespace crumple::testing
