/*
 * Checks the arena's interface by loading the Arena scene, laying it out at several screen sizes
 * and comparing the resulting rectangles and buttons. The fixture brings each layout test to the
 * same start: components registered, scene loaded, touch controls shown, screen size set, layout
 * run. The tests look elements up by scene path, and an object they reveal has to be laid out
 * again before its rectangle is read. Limits given in reference pixels are first multiplied by the
 * scale of the screen. A separate test sets no screen size; it presses the driving buttons and
 * compares their colours.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "match/MatchComponents.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TouchDriveControls.h"
#include "platform/ui/UiSystem.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

using platform::Rect;
using platform::Vec2;

// The comparisons are strict, so rectangles that only share an edge do not overlap: with a from x
// 0 to 10 and b starting at x 10, `b.x < a.x + a.width` is 10 < 10, which is false.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

/// The arena's interface as laid out on a phone's 19.5:9 held either way, a 16:9 monitor and a
/// 4:3 tablet.
class ArenaHudLayoutTest : public ::testing::TestWithParam<Vec2> {
protected:
    ArenaHudLayoutTest() {
        // The component types are registered before the scene that uses them is loaded, and the
        // layout runs last because it needs the shown controls and the screen size.
        match::RegisterGameComponents(game.app.Registry());
        game.app.LoadSceneNow("Arena");
        game.Scene().FindObjectOfType<platform::TouchDriveControls>()->SetShown(true);
        Ui().SetScreenSize(GetParam());
        Ui().Layout();
    }
    platform::UiSystem& Ui() { return *game.Scene().GetSystem<platform::UiSystem>(); }
    Rect RectOf(const std::string& path) {
        // The result of Find is dereferenced unchecked, so the path must name an object in the
        // scene. An object without a laid-out element fails the test but does not end it: the
        // empty rectangle lets the remaining checks run.
        const platform::UiElement* e = Ui().ElementOf(*game.Scene().Find(path));
        EXPECT_NE(e, nullptr) << path << " is not laid out";
        return e ? e->screenRect : Rect{};
    }
    /// Shows one of the hidden objects (a menu, the reward text) and lays the screen out again.
    void Show(const std::string& path) {
        game.Scene().Find(path)->SetActive(true);
        Ui().Layout();
    }
    /// Screen pixels per reference pixel: an upright screen scales as if held sideways.
    float Scale() const {
        // The sides are sorted first, so 1080x2340 scales like 2340x1080: min(2340 / 1280, 1080 /
        // 720) = 1.5. A 1024x768 screen is limited by its long side: min(0.8, 1.07) = 0.8.
        float longSide = std::max(GetParam().x, GetParam().y);
        float shortSide = std::min(GetParam().x, GetParam().y);
        return std::min(longSide / 1280, shortSide / 720);
    }

    TestApp game;
};

TEST_P(ArenaHudLayoutTest, TheHudKeepsToItsCornersInsideTheSafeMarginsWithoutOverlapping) {
    // The reward text starts hidden, so it has to be shown before RectOf can measure it with the
    // rest.
    Show("Canvas/Hud/RewardText");
    const Vec2 screen = GetParam();
    // 24 reference pixels, less half a screen pixel for rounding: 35.5 at scale 1.5 and 18.7 at
    // scale 0.8.
    const float margin = 24 * Scale() - 0.5f;
    const std::vector<std::string> hud = {"Canvas/Hud/HealthBar",
                                          "Canvas/Hud/LiveTargets",
                                          "Canvas/Hud/Coins",
                                          "Canvas/Hud/CoinIcon",
                                          "Canvas/Hud/RewardText",
                                          "Canvas/Hud/PauseButton",
                                          "Canvas/Hud/TouchControls/SteerLeft",
                                          "Canvas/Hud/TouchControls/SteerRight",
                                          "Canvas/Hud/TouchControls/Brake",
                                          "Canvas/Hud/TouchControls/Throttle",
                                          "Canvas/Hud/Upgrades/Fix",
                                          "Canvas/Hud/Upgrades/Damage",
                                          "Canvas/Hud/Upgrades/Armor",
                                          "Canvas/Hud/Upgrades/Nitro",
                                          "Canvas/Hud/Upgrades/Mine",
                                          "Canvas/Hud/Upgrades/StunBeam"};
    std::vector<Rect> rects;
    for (const auto& path : hud) {
        Rect r = RectOf(path);
        EXPECT_GE(r.x, margin) << path;
        EXPECT_LE(r.x + r.width, screen.x - margin) << path;
        EXPECT_GE(r.y, 14 * Scale() - 0.5f) << path;  // the big counter sits a little higher
        EXPECT_LE(r.y + r.height, screen.y - margin) << path;
        // Each element is compared with those before it, which covers every pair once. Rectangles
        // are pushed in the order of `hud`, so index i names the same element in both lists.
        for (std::size_t i = 0; i < rects.size(); ++i)
            EXPECT_FALSE(Overlap(r, rects[i])) << path << " overlaps " << hud[i];
        rects.push_back(r);
    }
    // Where a player looks for them: health top left, the counter centred, coins top right,
    // steering bottom left and the pedals bottom right (in the right half of an upright phone).
    EXPECT_LT(RectOf("Canvas/Hud/HealthBar").x, screen.x / 4);
    EXPECT_NEAR(RectOf("Canvas/Hud/LiveTargets").Center().x, screen.x / 2, 1);
    EXPECT_GT(RectOf("Canvas/Hud/Coins").x, screen.x / 2);
    EXPECT_GT(RectOf("Canvas/Hud/RewardText").y, RectOf("Canvas/Hud/Coins").y);
    // This limits the left edge of the inner steering button: on the upright 1080 pixel wide
    // screen it must lie left of 360.
    EXPECT_LT(RectOf("Canvas/Hud/TouchControls/SteerRight").x, screen.x / 3);
    EXPECT_GT(RectOf("Canvas/Hud/TouchControls/Brake").x, screen.x / 2);
    EXPECT_GT(RectOf("Canvas/Hud/TouchControls/Throttle").height,
              RectOf("Canvas/Hud/TouchControls/Brake").height);
    // The boost indicators under the health bar; the nitro and the weapons within the right
    // thumb's reach above the pedals.
    for (const char* boost : {"Fix", "Damage", "Armor"}) {
        Rect r = RectOf(std::string("Canvas/Hud/Upgrades/") + boost);
        EXPECT_LT(r.x, screen.x / 4) << boost;
        EXPECT_GT(r.y, RectOf("Canvas/Hud/HealthBar").y) << boost;
    }
    for (const char* use : {"Nitro", "Mine", "StunBeam"}) {
        Rect r = RectOf(std::string("Canvas/Hud/Upgrades/") + use);
        EXPECT_GT(r.x, screen.x / 2) << use;
        EXPECT_GT(r.y, screen.y / 3) << use;
        // y grows downwards, so "above the pedals" means that the bottom edge has a smaller y than
        // the top of the brake.
        EXPECT_LT(r.y + r.height, RectOf("Canvas/Hud/TouchControls/Brake").y) << use;
        EXPECT_GE(r.width, 100 * Scale() - 0.5f) << use;
    }
    // Thumb-sized on every screen: at least 140 reference pixels.
    EXPECT_GE(RectOf("Canvas/Hud/TouchControls/SteerLeft").width, 140 * Scale() - 0.5f);
}

TEST_P(ArenaHudLayoutTest, MenusAreCentredAndTheirControlsAreTheTopmostButtons) {
    const Vec2 screen = GetParam();
    struct Menu {
        std::string path;
        std::vector<std::string> controls;
    };
    // The menus are shown one at a time, since each is expected to have the topmost buttons while
    // it is up.
    for (const Menu& menu :
         {Menu{"Canvas/WinMenu", {"Panel/DoubleReward", "Panel/Continue", "Panel/WatchReplay"}},
          Menu{"Canvas/FailMenu", {"Panel/DoubleReward", "Panel/Continue", "Panel/WatchReplay"}},
          Menu{"Canvas/PauseMenu",
               {"Panel/Resume", "Panel/Restart", "Panel/Options", "Panel/Garage"}}}) {
        Show(menu.path);
        Rect panel = RectOf(menu.path + "/Panel");
        EXPECT_NEAR(panel.Center().x, screen.x / 2, 1) << menu.path;
        EXPECT_NEAR(panel.Center().y, screen.y / 2, 1) << menu.path;
        for (const auto& control : menu.controls) {
            std::string path = menu.path + "/" + control;
            Rect r = RectOf(path);
            EXPECT_GE(r.y, panel.y) << path;
            EXPECT_LE(r.y + r.height, panel.y + panel.height) << path;
            // Pointers are compared, so the button found at the control's centre must be that very
            // one. Another button lying over it fails the check, and so does finding none.
            EXPECT_EQ(Ui().ButtonAt(r.Center()),
                      game.Scene().Find(path)->GetComponent<platform::Button>())
                << path;
        }
        // The HUD's controls lie under the menu and take no touches while it is up.
        EXPECT_EQ(Ui().ButtonAt(RectOf("Canvas/Hud/TouchControls/Throttle").Center()), nullptr);
        // Hidden again before the next round, so that this menu cannot cover the next one's
        // controls.
        game.Scene().Find(menu.path)->SetActive(false);
    }
}

/// A thumb on a glass screen hides what it presses, so a held control must show round its edges.
TEST(ArenaTouchControlsTest, AHeldControlLightsUpAndGoesBackWhenReleased) {
    TestApp game;
    match::RegisterGameComponents(game.app.Registry());
    game.app.LoadSceneNow("Arena");
    game.Scene().FindObjectOfType<platform::TouchDriveControls>()->SetShown(true);
    // The colour as seen on screen is the image's own colour multiplied, channel by channel, by
    // the button's current tint. Both are read at the time of the call, so each call captures the
    // state at that moment.
    auto shown = [](const platform::Image& image, const platform::Button& button) {
        platform::Color t = button.Tint();
        platform::Color c = image.color;
        return platform::Color{c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
    };
    // A weighted brightness whose weights add up to 1, so white gives 1 and black 0. Alpha is left
    // out and compared separately.
    auto light = [](platform::Color c) { return 0.3f * c.r + 0.6f * c.g + 0.1f * c.b; };
    for (const char* control : {"SteerLeft", "SteerRight", "Brake", "Throttle"}) {
        std::string path = std::string("Canvas/Hud/TouchControls/") + control;
        platform::SceneObject& object = *game.Scene().Find(path);
        auto& button = *object.GetComponent<platform::Button>();
        const auto& image = *object.GetComponent<platform::Image>();
        platform::Color idle = shown(image, button);
        button.PointerDown();
        platform::Color held = shown(image, button);
        // No frame is run between the press and this reading, so the change has to show at once.
        // The 0.15 demands a visible step in brightness, not just any difference.
        EXPECT_GT(light(held), light(idle) + 0.15f) << path;
        EXPECT_GT(held.a, idle.a) << path;
        button.PointerUp(false);
        platform::Color released = shown(image, button);
        // Compared without a tolerance: the release must bring back exactly the idle tint, again
        // without a frame in between.
        EXPECT_EQ(light(released), light(idle)) << path;
        EXPECT_EQ(released.a, idle.a) << path;
    }
}

// Every TEST_P above runs once for each of these sizes; the last is the second one held upright.
INSTANTIATE_TEST_SUITE_P(Screens, ArenaHudLayoutTest,
                         ::testing::Values(Vec2{1280, 720}, Vec2{2340, 1080}, Vec2{1024, 768},
                                           Vec2{1080, 2340}),
                         [](const auto& screen) {
                             // Test names may hold only letters, digits and underscores, so the
                             // sizes are cut to whole numbers: 1280 by 720 becomes "1280x720".
                             return std::to_string(int(screen.param.x)) + "x" +
                                    std::to_string(int(screen.param.y));
                         });

}  // namespace
}  // namespace crumple::testing
