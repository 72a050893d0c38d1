#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/input/GamepadDevice.h"
#include "platform/input/InputState.h"
#include "platform/input/sdl/SdlInputBackend.h"
#include "platform/input/sdl/SdlVirtualGamepad.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

using platform::GamepadAxis;
using platform::GamepadButton;
using platform::InputAction;
using platform::SdlVirtualGamepad;

// Pads plugged in and out through SDL's virtual joysticks, the same way a real one arrives.
class GamepadHotPlugTest : public ::testing::Test {
protected:
    // Polling comes first, so that events which have just arrived count for the frame that begins.
    void Frame() {
        backend.PollEvents();
        backend.BeginFrame();
    }
    platform::DriverControls Drive() { return device.Read(app.Scene(), car); }

    TestApp app;
    platform::CarView car;
    // Declared before the backend and the device, which are both built from it.
    platform::InputState input;
    platform::SdlInputBackend backend{input};
    platform::GamepadDevice device{input.gamepads};
};

TEST_F(GamepadHotPlugTest, APadPluggedInDrivesAndPullingItOutLetsGoOfEverything) {
    // With no pad at all the device must still be readable and give zero.
    Frame();
    EXPECT_EQ(input.gamepads.Count(), 0);
    EXPECT_EQ(Drive().throttle, 0);

    auto pad = std::make_unique<SdlVirtualGamepad>("Test pad");
    Frame();
    ASSERT_EQ(input.gamepads.Count(), 1);
    EXPECT_EQ(input.gamepads.Active()->name, "Test pad");
    EXPECT_EQ(Drive().brake, 0);  // released triggers read 0

    pad->SetAxis(GamepadAxis::RightTrigger, 1);
    pad->SetAxis(GamepadAxis::LeftTrigger, 0.5f);
    pad->SetAxis(GamepadAxis::LeftX, -1);
    pad->SetButton(GamepadButton::South, true);
    pad->SetButton(GamepadButton::East, true);
    Frame();
    auto c = Drive();
    EXPECT_FLOAT_EQ(c.throttle, 1);
    // SDL keeps axes as 16-bit integers, so one half doesn't come back exactly.
    EXPECT_NEAR(c.brake, 0.5f, 1e-3);
    EXPECT_FLOAT_EQ(c.steer, -1);
    EXPECT_EQ(c.handbrake, 1);
    EXPECT_EQ(c.boost, 1);
    EXPECT_TRUE(input.IsHeld(InputAction::Throttle));

    // Unplugged with the throttle down: the car must not keep driving.
    pad.reset();
    Frame();
    EXPECT_EQ(input.gamepads.Count(), 0);
    c = Drive();
    EXPECT_EQ(c.throttle, 0);
    EXPECT_EQ(c.steer, 0);
    // The held action has to be let go as well, though no release was ever sent by the pad.
    EXPECT_FALSE(input.IsHeld(InputAction::Throttle));

    // Plugged in again, it is found again.
    pad = std::make_unique<SdlVirtualGamepad>("Second pad");
    Frame();
    ASSERT_EQ(input.gamepads.Count(), 1);
    EXPECT_EQ(input.gamepads.Active()->name, "Second pad");
}

TEST_F(GamepadHotPlugTest, ButtonsPressOnceAndTheStickHasADeadZone) {
    SdlVirtualGamepad pad;
    Frame();
    pad.SetButton(GamepadButton::Start, true);
    pad.SetButton(GamepadButton::West, true);
    pad.SetAxis(GamepadAxis::LeftX, 0.1f);  // resting slightly off centre
    Frame();
    EXPECT_TRUE(input.WasPressed(InputAction::Pause));
    EXPECT_TRUE(input.WasPressed(InputAction::Mine));
    EXPECT_FALSE(input.WasPressed(InputAction::Beam));
    EXPECT_EQ(Drive().steer, 0);
    // Nothing changes on the pad here: a press lasts for one frame, while a hold lasts until
    // release.
    Frame();
    EXPECT_FALSE(input.WasPressed(InputAction::Pause));  // still held, not pressed again
    EXPECT_TRUE(input.IsHeld(InputAction::Pause));

    // The range beyond the dead zone is stretched to 0..1: with a dead zone of 0.15, (0.575 -
    // 0.15) / 0.85 = 0.5. The 0.1 above falls inside it and gives 0.
    pad.SetAxis(GamepadAxis::LeftX, 0.575f);  // halfway between dead zone and full
    Frame();
    EXPECT_NEAR(Drive().steer, 0.5f, 0.01f);
}

TEST_F(GamepadHotPlugTest, TwoPadsDriveWithTheFirstOneStillConnected) {
    auto first = std::make_unique<SdlVirtualGamepad>("First");
    SdlVirtualGamepad second("Second");
    Frame();
    ASSERT_EQ(input.gamepads.Count(), 2);
    EXPECT_EQ(input.gamepads.Active()->name, "First");
    second.SetAxis(GamepadAxis::RightTrigger, 1);
    Frame();
    // The second pad's trigger is down, but only the active pad drives.
    EXPECT_EQ(Drive().throttle, 0);
    first.reset();
    Frame();
    EXPECT_EQ(input.gamepads.Active()->name, "Second");
    // The trigger was pulled before the switch and not touched since, so its state must have been
    // kept while the pad was inactive.
    EXPECT_EQ(Drive().throttle, 1);
}

TEST_F(GamepadHotPlugTest, AVirtualPadKeepsItsButtonsWhereSdlHasADefaultLayout) {
    // The browser's SDL maps every pad it does not know by the Gamepad API's standard layout,
    // whose button 6 is a trigger and 12 the d-pad's up; here that default is set by hand.
    SDL_GameControllerAddMapping(
        "default,Standard Gamepad,a:b0,b:b1,back:b8,dpdown:b13,dpleft:b14,dpright:b15,dpup:b12,"
        "guide:b16,leftshoulder:b4,leftstick:b10,lefttrigger:b6,leftx:a0,lefty:a1,"
        "rightshoulder:b5,rightstick:b11,righttrigger:b7,rightx:a2,righty:a3,start:b9,x:b2,y:b3,");
    SdlVirtualGamepad pad("Pad, with a comma");
    Frame();
    ASSERT_EQ(input.gamepads.Count(), 1);
    EXPECT_EQ(input.gamepads.Active()->name, "Pad  with a comma");
    for (GamepadButton button : {GamepadButton::Start, GamepadButton::DpadDown,
                                 GamepadButton::South, GamepadButton::LeftShoulder}) {
        pad.SetButton(button, true);
        Frame();
        EXPECT_TRUE(input.gamepads.Active()->IsDown(button)) << static_cast<int>(button);
        pad.SetButton(button, false);
        Frame();
        EXPECT_FALSE(input.gamepads.Active()->IsDown(button)) << static_cast<int>(button);
    }
}

}  // namespace
}  // namespace crumple::testing
