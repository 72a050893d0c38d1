/*
 * Puts fingers on the on-screen steering and pedal buttons of a small scene and checks the driver
 * controls read from it. The fixture lays the scene out on a 1280 by 720 screen, and Pad places
 * each button at known pixels so that a finger position picks a button. A finger change counts
 * only at the next Frame, which passes the touches to the interface and then reads the device.
 * Tests that show, hide or resize buttons run Layout before relying on the new rectangles.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UiFixture.h"
#include "platform/input/CombinedDevice.h"
#include "platform/input/KeyboardDevice.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/TouchDriveControls.h"

namespace crumple::testing {
namespace {

using platform::Vec2;

// Anchors and pivot are all zero, so position and size give the button's pixels directly: Left, at
// 24, 556 and 140 square, covers x 24 to 164 and y 556 to 696.
std::string Pad(const char* name, int x, int y, int w, int h) {
    return std::string(R"({"name": ")") + name +
           R"(", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
               "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [)" +
           std::to_string(w) + ", " + std::to_string(h) + R"(]}, {"type": "Button"}]})";
}

// Steering on the left thumb, pedals on the right, as phone racing games place them.
const std::string Scene = R"({"name": "Hud", "components": [{"type": "Canvas"},
    {"type": "TouchDriveControls", "steerLeft": "Hud/Left", "steerRight": "Hud/Right",
     "throttle": "Hud/Throttle", "brake": "Hud/Brake"}], "children": [)" +
                          Pad("Left", 24, 556, 140, 140) + "," + Pad("Right", 180, 556, 140, 140) +
                          "," + Pad("Brake", 960, 556, 140, 140) + "," +
                          Pad("Throttle", 1116, 476, 140, 220) + "]}";

class TouchControlsTest : public ::testing::Test {
protected:
    TouchControlsTest() { ui.Load(Scene); }
    // The interface must take the touches before the device reads: the device is given only the
    // scene and the car, so it can find a press only after HandleTouches has left it there.
    platform::DriverControls Frame() {
        touches.BeginFrame();
        ui.Ui().HandleTouches(touches.Touches());
        return device.Read(ui.app.Scene(), car);
    }
    UiFixture ui;
    platform::TouchInput touches;
    platform::TouchControlsDevice device;
    platform::CarView car;
};

TEST_F(TouchControlsTest, ThumbsHoldSteeringAndPedalsTogetherAndSlideBetweenThem) {
    touches.FingerDown(1, {1180, 600});  // throttle
    touches.FingerDown(2, {90, 620});    // steer left
    auto c = Frame();
    EXPECT_EQ(c.throttle, 1);
    EXPECT_EQ(c.steer, -1);
    EXPECT_EQ(c.brake, 0);

    // x 250 falls in Right's 180 to 320 and x 1000 in Brake's 960 to 1100. Neither finger lifts,
    // so a hold must follow where the finger is now, not the button it first touched.
    touches.FingerMove(2, {250, 620});   // the left thumb slides over to steer right
    touches.FingerMove(1, {1000, 600});  // the right thumb slides onto the brake
    c = Frame();
    EXPECT_EQ(c.steer, 1);
    EXPECT_EQ(c.throttle, 0);
    EXPECT_EQ(c.brake, 1);

    touches.FingerMove(2, {640, 300});  // off every control: no steering
    c = Frame();
    EXPECT_EQ(c.steer, 0);

    touches.FingerUp(1, {1000, 600});
    touches.FingerUp(2, {640, 300});
    c = Frame();
    EXPECT_EQ(c.brake, 0);
}

TEST_F(TouchControlsTest, HiddenControlsDriveNothingAndOtherDevicesStillDo) {
    touches.FingerDown(1, {1180, 600});
    EXPECT_EQ(Frame().throttle, 1);
    // The finger stays down, so the throttle can fall to 0 only because the canvas is inactive.
    ui.app.Scene().Find("Hud")->SetActive(false);
    EXPECT_EQ(Frame().throttle, 0);

    platform::CombinedDevice all;
    auto keyboard = std::make_unique<platform::KeyboardDevice>();
    keyboard->keys.Press(platform::Key::Left);
    all.Add(std::move(keyboard));
    all.Add(std::make_unique<platform::TouchControlsDevice>());
    ui.app.Scene().Find("Hud")->SetActive(true);
    ui.Ui().Layout();
    touches.FingerMove(1, {1181, 600});
    // Called for its effect, not its result: it leaves the press in the scene, where the newly
    // made touch device inside the combined one finds it.
    Frame();
    auto c = all.Read(ui.app.Scene(), car);
    EXPECT_EQ(c.steer, -1);
    EXPECT_EQ(c.throttle, 1);
}

TEST_F(TouchControlsTest, ControlsTurnedOffHideTheirButtonsAndLetGoOfThem) {
    touches.FingerDown(1, {1180, 600});
    EXPECT_EQ(Frame().throttle, 1);
    auto* controls = ui.app.Scene().FindObjectOfType<platform::TouchDriveControls>();
    controls->SetShown(false);
    EXPECT_FALSE(ui.app.Scene().Find("Hud/Throttle")->ActiveSelf());
    ui.Ui().Layout();
    touches.FingerMove(1, {1181, 600});
    EXPECT_EQ(Frame().throttle, 0);

    controls->SetShown(true);
    ui.Ui().Layout();
    touches.FingerMove(1, {1180, 600});
    EXPECT_EQ(Frame().throttle, 1);
}

TEST_F(TouchControlsTest, ASizeScalesTheButtonsFromTheirCornerAndNeverCompounds) {
    auto& controls = ui.Get<platform::TouchDriveControls>("Hud");
    // Set twice on purpose: scaling the current size instead of the original would give 2.25
    // times, a left edge at 54 and a width of 315.
    controls.SetSize(1.5f);
    controls.SetSize(1.5f);
    ui.Ui().Layout();
    // Left sat 24 px from the corner and was 140 px wide: both grow by half, once.
    EXPECT_FLOAT_EQ(ui.RectOf("Hud/Left").x, 36);
    EXPECT_FLOAT_EQ(ui.RectOf("Hud/Left").width, 210);
    controls.SetSize(1);
    ui.Ui().Layout();
    EXPECT_FLOAT_EQ(ui.RectOf("Hud/Throttle").x, 1116);
    EXPECT_FLOAT_EQ(ui.RectOf("Hud/Throttle").height, 220);
}

}  // namespace
}  // namespace crumple::testing
