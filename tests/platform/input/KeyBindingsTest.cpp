#include <gtest/gtest.h>

#include "platform/input/InputState.h"
#include "platform/input/KeyboardDevice.h"
#include "platform/input/null/NullInputBackend.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

using platform::InputAction;
using platform::Key;
using platform::KeyBindings;

TEST(KeyBindingsTest, RebindingMovesAKeyAndTheKeyboardDeviceFollows) {
    TestApp app;
    platform::KeyboardDevice keyboard;
    platform::CarView car;

    // Throttle on T only: Up and W no longer drive; T is taken from nothing.
    keyboard.bindings.Rebind(InputAction::Throttle, {Key::T});
    keyboard.keys.Press(Key::Up);
    keyboard.keys.Press(Key::W);
    EXPECT_EQ(keyboard.Read(app.Scene(), car).throttle, 0);
    keyboard.keys.Press(Key::T);
    EXPECT_EQ(keyboard.Read(app.Scene(), car).throttle, 1);

    // Space moves from the handbrake to the nitro: one key, one action.
    keyboard.keys.ReleaseAll();
    keyboard.bindings.Add(InputAction::Nitro, Key::Space);
    EXPECT_TRUE(keyboard.bindings.KeysFor(InputAction::Handbrake).empty());
    EXPECT_EQ(keyboard.bindings.ActionOf(Key::Space), InputAction::Nitro);
    keyboard.keys.Press(Key::Space);
    auto c = keyboard.Read(app.Scene(), car);
    EXPECT_EQ(c.handbrake, 0);
    EXPECT_EQ(c.boost, 1);

    // A key given to a menu action leaves the menu action that had it, not its driving action.
    keyboard.bindings.Add(InputAction::MenuConfirm, Key::Up);
    keyboard.bindings.Add(InputAction::MenuConfirm, Key::T);
    EXPECT_EQ(keyboard.bindings.ActionOf(Key::Up, true), InputAction::MenuConfirm);
    EXPECT_EQ(keyboard.bindings.KeysFor(InputAction::MenuUp), std::vector<Key>{Key::W});
    EXPECT_EQ(keyboard.bindings.KeysFor(InputAction::Throttle), std::vector<Key>{Key::T});

    // Steering both ways on rebound keys still cancels out.
    keyboard.bindings.Rebind(InputAction::SteerLeft, {Key::J});
    keyboard.bindings.Rebind(InputAction::SteerRight, {Key::L, Key::J});  // J moves right
    EXPECT_TRUE(keyboard.bindings.KeysFor(InputAction::SteerLeft).empty());
    keyboard.keys.Press(Key::J);
    EXPECT_EQ(keyboard.Read(app.Scene(), car).steer, 1);
}

TEST(KeyBindingsTest, AKeyboardDeviceCanReadTheGamesSharedInputState) {
    TestApp app;
    platform::InputState input;
    platform::KeyboardDevice keyboard(input.keys, input.bindings);
    input.bindings.Rebind(InputAction::Brake, {Key::B});
    input.keys.Press(Key::B);
    EXPECT_EQ(keyboard.Read(app.Scene(), platform::CarView{}).brake, 1);
}

TEST(KeyBindingsTest, DefaultsCoverEveryActionWithNoKeyTwiceAmongGameOrMenuActions) {
    KeyBindings b;
    int bound = 0;
    for (int i = 0; i < static_cast<int>(InputAction::Count); ++i) {
        auto action = static_cast<InputAction>(i);
        EXPECT_FALSE(b.KeysFor(action).empty()) << platform::ActionName(action);
        for (Key k : b.KeysFor(action)) {
            EXPECT_EQ(b.ActionOf(k, platform::IsMenuAction(action)), action)
                << platform::KeyName(k);
            ++bound;
        }
    }
    // Escape pauses a match and goes back in a menu; the arrows drive and move the focus.
    EXPECT_EQ(b.ActionOf(Key::Escape), InputAction::Pause);
    EXPECT_EQ(b.ActionOf(Key::Escape, true), InputAction::MenuBack);
    EXPECT_EQ(b.ActionOf(Key::Up, true), InputAction::MenuUp);
    EXPECT_EQ(b.ActionOf(Key::Enter, true), InputAction::MenuConfirm);
    EXPECT_EQ(b.ActionOf(Key::F12), InputAction::Screenshot);
    EXPECT_EQ(b.ActionOf(Key::Z), std::nullopt);
    EXPECT_GT(bound, static_cast<int>(InputAction::Count));
}

TEST(KeyBindingsTest, KeyAndActionNamesReadBackAndUnknownNamesAreRefused) {
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        auto key = static_cast<Key>(i);
        EXPECT_EQ(platform::KeyFromName(platform::KeyName(key)), key);
    }
    for (int i = 0; i < static_cast<int>(InputAction::Count); ++i) {
        auto action = static_cast<InputAction>(i);
        EXPECT_EQ(platform::ActionFromName(platform::ActionName(action)), action);
    }
    EXPECT_EQ(platform::KeyFromName("Hyper"), std::nullopt);
    EXPECT_EQ(platform::KeyFromName("up"), std::nullopt);  // names are exact
    EXPECT_EQ(platform::ActionFromName("Fly"), std::nullopt);
}

TEST(KeyBindingsTest, ATapBetweenFramesCountsAsOnePressInTheNextFrame) {
    platform::InputState input;
    platform::NullInputBackend backend(input);
    input.keys.Press(Key::Escape);
    input.keys.Release(Key::Escape);
    EXPECT_FALSE(input.WasPressed(InputAction::Pause));  // not before the frame starts
    backend.BeginFrame();
    EXPECT_TRUE(input.WasPressed(InputAction::Pause));
    EXPECT_FALSE(input.IsHeld(InputAction::Pause));
    backend.BeginFrame();
    EXPECT_FALSE(input.WasPressed(InputAction::Pause));

    input.keys.Press(Key::Q);  // held over several frames: pressed in the first only
    backend.BeginFrame();
    EXPECT_TRUE(input.WasPressed(InputAction::Mine));
    backend.BeginFrame();
    EXPECT_FALSE(input.WasPressed(InputAction::Mine));
    EXPECT_TRUE(input.IsHeld(InputAction::Mine));
}

}  // namespace
}  // namespace crumple::testing
