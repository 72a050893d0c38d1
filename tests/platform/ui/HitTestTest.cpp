/*
 * Sends points and finger touches into a HUD built from JSON and checks which button takes them
 * and what that button then calls. The buttons' events are bound to a Probe object, whose list of
 * calls shows both what ran and in which order. Coordinates are in reference pixels, which equal
 * screen pixels until a test sets another screen size. After showing an object or resizing the
 * screen, a test calls Layout before it hits anything, because hits go by the rectangles of the
 * last layout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "UiFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonFeedback.h"
#include "platform/ui/RectTransform.h"

namespace crumple::testing {
namespace {

using platform::Button;
using platform::Touch;
using platform::TouchPhase;
using platform::Vec2;

// Builds the RectTransform JSON for a box whose top-left corner is (x, y) from its parent's
// top-left corner, so a button covers x to x + w and y to y + h.
std::string At(int x, int y, int w, int h) {
    return R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
               "anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [)" +
           std::to_string(w) + ", " + std::to_string(h) + "]}";
}

// Builds one event field of a Button, without a comma after it, so callers join several with ", ".
// The argument goes in as raw JSON: a string must bring its own quotes, as in "\"left up\"", while
// true or 7 stands bare. Null leaves the field out.
std::string Bind(const char* event, const char* op, const char* arg = nullptr) {
    std::string s = std::string("\"") + event +
                    R"(": {"target": "Hud/Probe", "component": "Probe", "operation": ")" + op +
                    "\"";
    if (arg)
        s += std::string(", \"argument\": ") + arg;
    return s + "}";
}

// Steer left and right side by side, a throttle, a disabled nitro, an overlapping pair, a
// hidden button and a menu panel that covers the right half when shown.
std::string Hud() {
    return R"({"name": "Hud", "components": [{"type": "Canvas"}], "children": [
        {"name": "Probe", "components": [{"type": "Probe"}]},
        {"name": "Left", "components": [)" +
           At(24, 556, 140, 140) + R"(, {"type": "Button", )" +
           Bind("onPress", "SetName", "\"left down\"") + ", " +
           Bind("onRelease", "SetName", "\"left up\"") + ", " + Bind("onClick", "Ping") + R"(}]},
        {"name": "Right", "components": [)" +
           At(164, 556, 140, 140) + R"(, {"type": "Button", )" +
           Bind("onPress", "SetName", "\"right down\"") + ", " +
           Bind("onRelease", "SetName", "\"right up\"") + R"(}]},
        {"name": "Throttle", "components": [)" +
           At(1116, 476, 140, 220) + R"(, {"type": "Button", )" +
           Bind("onPress", "SetFlag", "true") + ", " + Bind("onRelease", "SetFlag", "false") +
           R"(}]},
        {"name": "Nitro", "components": [)" +
           At(980, 300, 110, 110) +
           R"(, {"type": "Button", "interactable": false}]},
        {"name": "Under", "components": [)" +
           At(500, 100, 100, 100) + R"(, {"type": "Button"}]},
        {"name": "Over", "components": [)" +
           At(550, 150, 100, 100) + R"(, {"type": "Button"}]},
        {"name": "Hidden", "active": false, "components": [)" +
           At(700, 100, 100, 100) +
           R"(, {"type": "Button"}]},
        {"name": "Menu", "active": false, "components": [)" +
           At(640, 0, 640, 720) +
           R"(, {"type": "Image", "raycastTarget": true}], "children": [
            {"name": "Resume", "components": [)" +
           At(100, 100, 200, 80) + R"(, {"type": "Button", )" + Bind("onClick", "SetCount", "7") +
           R"(}]}]}
    ]})";
}

// A touch that has not moved since the last step. Slides are written out in full instead, because
// they need a delta.
Touch Finger(int id, TouchPhase phase, Vec2 at) {
    return {id, phase, at, {0, 0}};
}

class HitTestTest : public ::testing::Test {
protected:
    HitTestTest() { ui.Load(Hud()); }
    Button* Hit(float x, float y) { return ui.Ui().ButtonAt({x, y}); }
    Button* ButtonOf(const char* path) { return &ui.Get<Button>(path); }
    // The probe's own list, not a copy: clearing it starts a new record, and later calls show up
    // in it.
    std::vector<std::string>& Calls() { return ui.Get<Probe>("Hud/Probe").calls; }
    void Touches(std::vector<Touch> touches) { ui.Ui().HandleTouches(touches); }
    UiFixture ui;
};

TEST_F(HitTestTest, TheTopmostInteractableControlUnderThePointWins) {
    EXPECT_EQ(Hit(30, 600), ButtonOf("Hud/Left"));
    // Left covers x from 24 up to but not including 164, where Right begins, so 163.9 is still
    // Left.
    EXPECT_EQ(Hit(163.9f, 600), ButtonOf("Hud/Left"));
    EXPECT_EQ(Hit(164, 600), ButtonOf("Hud/Right"));  // shared edge: exactly one wins
    // Under ends at (600, 200) and Over starts at (550, 150), so this point lies in both; (520,
    // 120) below lies in Under alone.
    EXPECT_EQ(Hit(575, 175), ButtonOf("Hud/Over"));   // later siblings draw on top
    EXPECT_EQ(Hit(520, 120), ButtonOf("Hud/Under"));
    EXPECT_EQ(Hit(1000, 350), nullptr);  // the disabled nitro takes the touch and does nothing
    EXPECT_EQ(Hit(750, 150), nullptr);   // hidden
    EXPECT_EQ(Hit(10, 10), nullptr);     // nothing there

    // Takes effect without a new layout, as the button already has its rectangle. The hidden one
    // below gets its element from the Layout call.
    ButtonOf("Hud/Nitro")->SetInteractable(true);
    EXPECT_EQ(Hit(1000, 350), ButtonOf("Hud/Nitro"));
    ui.app.Scene().Find("Hud/Hidden")->SetActive(true);
    ui.Ui().Layout();
    EXPECT_EQ(Hit(750, 150), ButtonOf("Hud/Hidden"));
}

TEST_F(HitTestTest, AShownPanelKeepsTouchesOffTheControlsBehindIt) {
    ui.app.Scene().Find("Hud/Menu")->SetActive(true);
    ui.Ui().Layout();
    // The menu's image is a raycast target without a button: it takes the point and yields null
    // instead of letting it through.
    EXPECT_EQ(Hit(1150, 600), nullptr);  // the throttle is under the menu
    // Resume sits at (100, 100) inside a menu that starts at x = 640, so it covers x 740 to 940
    // and y 100 to 180.
    EXPECT_EQ(Hit(800, 150), ButtonOf("Hud/Menu/Resume"));
    EXPECT_EQ(Hit(30, 600), ButtonOf("Hud/Left"));  // the left half stays free
}

TEST_F(HitTestTest, HitsFollowTheScreenScale) {
    ui.Ui().SetScreenSize({2340, 1080});  // scale 1.5, canvas 1560 wide
    ui.Ui().Layout();
    // Left's corner (24, 556) lands at (36, 834); the point is one pixel inside it. The old point
    // (30, 600) now lies above and beside the button.
    EXPECT_EQ(Hit(24 * 1.5f + 1, 556 * 1.5f + 1), ButtonOf("Hud/Left"));
    EXPECT_EQ(Hit(30, 600), nullptr);
}

TEST_F(HitTestTest, FingersHoldSlideAndClickButtonsSeveralAtOnce) {
    // Left thumb on steer-left while the right thumb holds the throttle.
    Touches({Finger(1, TouchPhase::Began, {50, 600}), Finger(2, TouchPhase::Began, {1150, 600})});
    EXPECT_TRUE(ButtonOf("Hud/Left")->IsPressed());
    EXPECT_TRUE(ButtonOf("Hud/Throttle")->IsPressed());
    EXPECT_EQ(ButtonOf("Hud/Left")->Tint(), ButtonOf("Hud/Left")->pressedColor);

    // The left thumb slides over to steer-right: one lets go without a click, the other presses.
    Touches({{1, TouchPhase::Moved, {200, 600}, {150, 0}},
             Finger(2, TouchPhase::Stationary, {1150, 600})});
    EXPECT_FALSE(ButtonOf("Hud/Left")->IsPressed());
    EXPECT_TRUE(ButtonOf("Hud/Right")->IsPressed());

    // A cancelled touch must release the button too, or the throttle would stay down with no
    // finger on it.
    Touches(
        {Finger(1, TouchPhase::Ended, {200, 600}), Finger(2, TouchPhase::Canceled, {1150, 600})});
    EXPECT_FALSE(ButtonOf("Hud/Right")->IsPressed());
    EXPECT_FALSE(ButtonOf("Hud/Throttle")->IsPressed());
    // The order matters: Left is released before Right is pressed, so the two are never held
    // together. Ping, Left's click, is missing because the finger slid off before lifting.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SetName left down", "SetFlag true",
                                                 "SetName left up", "SetName right down",
                                                 "SetName right up", "SetFlag false"}));

    // A tap clicks once, after its release.
    Calls().clear();
    Touches({Finger(3, TouchPhase::Began, {50, 600})});
    Touches({Finger(3, TouchPhase::Ended, {50, 600})});
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SetName left down", "SetName left up", "Ping"}));
}

TEST_F(HitTestTest, AHeldControlLetsGoWhenItIsDisabledOrHidden) {
    Touches({Finger(1, TouchPhase::Began, {1150, 600}), Finger(2, TouchPhase::Began, {50, 600})});
    ButtonOf("Hud/Throttle")->SetInteractable(false);
    ui.app.Scene().Find("Hud/Left")->SetActive(false);
    // Both are released at once, before any further touch arrives, so the car cannot keep a
    // control that the player can no longer let go of.
    EXPECT_FALSE(ButtonOf("Hud/Throttle")->IsPressed());
    EXPECT_FALSE(ButtonOf("Hud/Left")->IsPressed());
    EXPECT_EQ(ButtonOf("Hud/Throttle")->Tint(), ButtonOf("Hud/Throttle")->disabledColor);
    // Lifting the fingers later releases nothing twice and clicks nothing.
    Touches({Finger(1, TouchPhase::Ended, {1150, 600}), Finger(2, TouchPhase::Ended, {50, 600})});
    // One release for each press, and no Ping although the finger lifts where Left was.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SetFlag true", "SetName left down",
                                                 "SetFlag false", "SetName left up"}));
}

TEST_F(HitTestTest, ClicksTickAndAControlThatTakesNoPressesClicksDullyAndShakes) {
    auto& feedbackObject = ui.app.Scene().CreateObject("Feedback");
    auto& source = feedbackObject.AddComponent<platform::AudioSource>();
    source.playOnAwake = false;
    auto& feedback = feedbackObject.AddComponent<platform::ButtonFeedback>();
    feedback.source = source;
    std::filesystem::path sounds = std::filesystem::path(CRUMPLE_ASSET_DIR) / "resources";
    feedback.clickSound = platform::OpenAudioClip(sounds / "button_press.wav", "button_press");
    feedback.refusedSound = platform::OpenAudioClip(sounds / "empty_click.wav", "empty_click");
    // Without both clips the counts below would say nothing, so the test stops here.
    ASSERT_TRUE(feedback.clickSound && feedback.refusedSound);
    // Press and release go in as two separate steps, as a finger would deliver them.
    auto tap = [&](Vec2 at) {
        Touches({Finger(1, TouchPhase::Began, at)});
        Touches({Finger(1, TouchPhase::Ended, at)});
    };

    tap({1150, 600});  // the throttle: a hold control binds no click
    EXPECT_EQ(source.OneShotCount(), 0);
    tap({50, 600});
    EXPECT_EQ(source.OneShotCount(), 1) << "a click ticks";
    EXPECT_EQ(feedback.Shaking(), nullptr);

    // The disabled nitro: a finger landing on it, sliding on it and lifting refuses it once.
    auto& nitro = ui.Get<platform::RectTransform>("Hud/Nitro");
    // A copy of the resting place, since the shake moves anchoredPosition itself.
    Vec2 rest = nitro.anchoredPosition;
    std::size_t calls = Calls().size();
    Touches({Finger(1, TouchPhase::Began, {1030, 350})});
    Touches({{1, TouchPhase::Moved, {1035, 352}, {5, 2}}});
    Touches({Finger(1, TouchPhase::Ended, {1035, 352})});
    // One more than the single click before: landing, sliding and lifting add one refusal between
    // them, not three.
    EXPECT_EQ(source.OneShotCount(), 2);
    EXPECT_EQ(feedback.Shaking(), ButtonOf("Hud/Nitro"));
    EXPECT_EQ(Calls().size(), calls) << "a refused control calls nothing";
    // The shake swings, so a single frame might catch it near its resting place; the largest
    // offset over twelve frames is kept instead. It runs sideways, so y must not change at all.
    float farthest = 0;
    for (int i = 0; i < 12; ++i) {
        ui.app.Frames(1);
        farthest = std::max(farthest, std::abs(nitro.anchoredPosition.x - rest.x));
        EXPECT_EQ(nitro.anchoredPosition.y, rest.y);
    }
    EXPECT_GT(farthest, 3);
    EXPECT_LE(farthest, feedback.shakeDistance);
    ui.app.RunFor(0.5);
    EXPECT_EQ(feedback.Shaking(), nullptr);
    // Compared exactly: a small remainder left by each shake would add up and let the button
    // drift.
    EXPECT_TRUE(nitro.anchoredPosition == rest) << "back where it was";

    // A script or a shortcut pressing it is refused the same way.
    ButtonOf("Hud/Nitro")->Click();
    EXPECT_EQ(feedback.Shaking(), ButtonOf("Hud/Nitro"));
}

}  // namespace
}  // namespace crumple::testing
