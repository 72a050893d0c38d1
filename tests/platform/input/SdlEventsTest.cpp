/*
 * Feeds hand-built SDL events to an input backend and reads the outcome from the InputState that
 * the backend writes into. Events go in through HandleEvent and BeginFrame then turns them into
 * the state of a frame, so presses and touch phases are checked after that call. Mouse clicks and
 * fingers end up in one touch list, in pixels rather than window units.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/InputState.h"
#include "platform/input/sdl/SdlInputBackend.h"

namespace crumple::testing {
namespace {

using platform::InputAction;
using platform::Key;
using platform::SdlInputBackend;
using platform::TouchPhase;

SDL_Event KeyEvent(Uint32 type, SDL_Keycode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class SdlEventsTest : public ::testing::Test {
protected:
    // Mouse coordinates double on this display, while finger coordinates are fractions that scale
    // by the full pixel size. Width and height differ, so swapped axes would show.
    SdlEventsTest() { backend.SetWindowSize({1000, 500}, {2000, 1000}); }  // a 2× display
    platform::InputState input;
    // Must stay declared after input: members are built in declaration order and this one is built
    // on it.
    SdlInputBackend backend{input};
};

TEST_F(SdlEventsTest, KeysArriveByTheirLabelAndRepeatsAreNotNewPresses) {
    backend.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_q));
    backend.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
    backend.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_7));
    backend.BeginFrame();
    EXPECT_TRUE(input.keys.IsDown(Key::Q));
    EXPECT_TRUE(input.keys.IsDown(Key::Num7));
    EXPECT_TRUE(input.WasPressed(InputAction::Pause));

    backend.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_q, true));
    backend.BeginFrame();
    // Q drives Mine, and a key repeat leaves the action held without reporting a second press.
    EXPECT_FALSE(input.WasPressed(InputAction::Mine));
    EXPECT_TRUE(input.IsHeld(InputAction::Mine));

    backend.HandleEvent(KeyEvent(SDL_KEYUP, SDLK_q));
    // The release already shows here, with no BeginFrame in between.
    EXPECT_FALSE(input.keys.IsDown(Key::Q));
}

TEST_F(SdlEventsTest, TheMouseIsOneTouchInPixelsAndFingersKeepTheirIds) {
    backend.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
    backend.HandleEvent(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f));
    // SDL's own mouse copy of a finger is not a second touch.
    backend.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 500, 125, SDL_TOUCH_MOUSEID));
    backend.BeginFrame();
    ASSERT_EQ(input.touches.TouchCount(), 2);
    EXPECT_EQ(input.touches.GetTouch(0).fingerId, SdlInputBackend::MouseFingerId);
    // Mouse (100, 50) doubles to (200, 100). The finger at (0.5, 0.25) lands on (0.5 * 2000, 0.25
    // * 1000) = (1000, 250).
    EXPECT_EQ(input.touches.GetTouch(0).position, (platform::Vec2{200, 100}));
    EXPECT_EQ(input.touches.GetTouch(1).fingerId, 3);
    EXPECT_EQ(input.touches.GetTouch(1).position, (platform::Vec2{1000, 250}));

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 110;
    motion.motion.y = 50;
    backend.HandleEvent(motion);
    backend.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 110, 50));
    backend.BeginFrame();
    EXPECT_EQ(input.touches.GetTouch(0).phase, TouchPhase::Ended);
    // The motion covers 110 - 100 = 10 window units, which is 20 pixels; the release at the same
    // point in the same frame adds nothing.
    EXPECT_EQ(input.touches.GetTouch(0).deltaPosition, (platform::Vec2{20, 0}));
}

TEST_F(SdlEventsTest, LosingFocusLetsGoOfKeysAndCancelsTouches) {
    backend.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_UP));
    backend.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f));
    backend.BeginFrame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    backend.HandleEvent(focus);
    backend.BeginFrame();
    // No key-up was sent: the focus event alone released the key.
    EXPECT_FALSE(input.IsHeld(InputAction::Throttle));
    EXPECT_EQ(input.touches.GetTouch(0).phase, TouchPhase::Canceled);
}

}  // namespace
}  // namespace crumple::testing
