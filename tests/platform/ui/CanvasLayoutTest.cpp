/*
 * Loads a small HUD designed for 1280 × 720 onto six screen shapes and compares the rectangles its
 * elements get with ones worked out from the screen size and the expected scale. Both
 * parameterised tests run once for each screen in the suite below, with a fixture of their own
 * each time. A separate test covers which objects get an element and in what order they draw.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Canvas.h"

namespace crumple::testing {
namespace {

using platform::Rect;
using platform::Vec2;

// The corners, the top centre and a stretched panel of a HUD, as the art direction places them
// (24 px safe margins in the 1280 × 720 reference), narrow enough at the top to share a phone
// held upright.
constexpr const char* Hud = R"({"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Health", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [24, 24],
        "sizeDelta": [256, 24]}]},
    {"name": "Counter", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0],
        "anchorMax": [0.5, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 24],
        "sizeDelta": [150, 60]}]},
    {"name": "Throttle", "components": [{"type": "RectTransform", "anchorMin": [1, 1],
        "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-24, -24],
        "sizeDelta": [140, 220]}]},
    {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [-48, -48]}],
     "children": [{"name": "Title", "components": [{"type": "RectTransform",
        "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
        "anchoredPosition": [0, 10], "sizeDelta": [400, 80]}]}]},
    {"name": "Plain"}
]})";

// A screen with the scale expected there: the smaller of long side / 1280 and short side / 720.
// For 1024 × 768 that is min(0.8, 1.07) = 0.8, and the spare height becomes extra canvas.
struct Screen {
    const char* name;
    Vec2 size;
    float scale;  // screen pixels per reference pixel
};

class CanvasLayoutTest : public ::testing::TestWithParam<Screen> {
protected:
    UiFixture ui;
};

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.width, expected.width, 0.01f);
    EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

TEST_P(CanvasLayoutTest, CornersCentreAndStretchedPanelsFollowTheScreen) {
    const Screen& screen = GetParam();
    ui.Load(Hud, screen.size);
    float s = screen.scale;
    float w = screen.size.x, h = screen.size.y;

    ExpectRect(ui.RectOf("Hud/Health"), {24 * s, 24 * s, 256 * s, 24 * s});
    ExpectRect(ui.RectOf("Hud/Counter"), {w / 2 - 75 * s, 24 * s, 150 * s, 60 * s});
    // The offset runs from the anchor to the pivot, here both bottom right, so the element's own
    // size adds to it: 24 + 140 = 164 from the right edge, 24 + 220 = 244 from the bottom.
    ExpectRect(ui.RectOf("Hud/Throttle"), {w - 164 * s, h - 244 * s, 140 * s, 220 * s});
    // Panel gives no anchors and stretches with its parent; a sizeDelta of -48 leaves 24 free on
    // each side.
    ExpectRect(ui.RectOf("Hud/Panel"), {24 * s, 24 * s, w - 48 * s, h - 48 * s});
    // Measured from Panel, not from the screen: the panel's top at 24 plus its own 10 gives 34.
    ExpectRect(ui.RectOf("Hud/Panel/Title"), {w / 2 - 200 * s, 34 * s, 400 * s, 80 * s});
    // Without a layout of its own an element covers its parent.
    ExpectRect(ui.RectOf("Hud/Plain"), {0, 0, w, h});

    // Nothing leaves the screen, and the top-left bar never runs into the centred counter.
    for (const auto& e : ui.Ui().Elements()) {
        EXPECT_GE(e.screenRect.x, -0.01f) << e.object->name;
        EXPECT_GE(e.screenRect.y, -0.01f) << e.object->name;
        EXPECT_LE(e.screenRect.x + e.screenRect.width, w + 0.01f) << e.object->name;
        EXPECT_LE(e.screenRect.y + e.screenRect.height, h + 0.01f) << e.object->name;
        EXPECT_FLOAT_EQ(e.pixelScale, s);
    }
    // Tightest on a canvas 720 wide: the bar ends at 24 + 256 = 280 and the counter starts at 360
    // - 75 = 285.
    EXPECT_LT(ui.RectOf("Hud/Health").Max().x, ui.RectOf("Hud/Counter").x);
}

TEST_P(CanvasLayoutTest, ReferencePointsMapIntoTheCentredReferenceRectangle) {
    const Screen& screen = GetParam();
    ui.Load(Hud, screen.size);
    auto& canvas = ui.Get<platform::Canvas>("Hud");
    Vec2 centre = canvas.ReferenceToScreen({640, 360}, screen.size);
    EXPECT_NEAR(centre.x, screen.size.x / 2, 0.01f);
    EXPECT_NEAR(centre.y, screen.size.y / 2, 0.01f);
    Vec2 corner = canvas.ReferenceToScreen({0, 0}, screen.size);
    // The corners may lie off the screen, so the distance between them is checked. On 1080 × 2340
    // the reference is 1920 px wide around x = 540, which puts its left edge at -420.
    Vec2 far = canvas.ReferenceToScreen({1280, 720}, screen.size);
    EXPECT_NEAR(far.x - corner.x, 1280 * screen.scale, 0.01f);
    EXPECT_NEAR(far.y - corner.y, 720 * screen.scale, 0.01f);
}

// The last argument names each run after its screen; GoogleTest needs these names unique and
// without spaces or dots.
INSTANTIATE_TEST_SUITE_P(AspectRatios, CanvasLayoutTest,
                         ::testing::Values(Screen{"Reference", {1280, 720}, 1.0f},
                                           Screen{"FullHd", {1920, 1080}, 1.5f},
                                           Screen{"Phone19_5by9", {2340, 1080}, 1.5f},
                                           Screen{"Tablet4by3", {1024, 768}, 0.8f},
                                           // Upright, the canvas scales as the screen turned on
                                           // its side: labels keep their landscape size.
                                           Screen{"Phone19_5by9Portrait", {1080, 2340}, 1.5f},
                                           Screen{"WindowPortrait", {720, 1280}, 1.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

// Front comes first in the data but has the higher sortOrder, so a list in file order would fail
// here.
TEST(CanvasOrderTest, InactiveObjectsAreLeftOutAndLaterCanvasesDrawOnTop) {
    UiFixture ui;
    ui.Load(R"({"name": "Front", "components": [{"type": "Canvas", "sortOrder": 5}]},
               {"name": "Back", "components": [{"type": "Canvas"}],
                "children": [{"name": "Hidden", "active": false,
                              "children": [{"name": "Inner"}]}]})");
    EXPECT_EQ(ui.Ui().ElementOf(*ui.app.Scene().Find("Back/Hidden")), nullptr);
    // Inner is active itself; its inactive parent is enough to leave it out.
    EXPECT_EQ(ui.Ui().ElementOf(*ui.app.Scene().Find("Back/Hidden/Inner")), nullptr);
    const auto& elements = ui.Ui().Elements();
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].object->name, "Back");
    EXPECT_EQ(elements[1].object->name, "Front");
}

}  // namespace
}  // namespace crumple::testing
