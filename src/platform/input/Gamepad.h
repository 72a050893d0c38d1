#pragma once

#include <bitset>
#include <cstddef>
#include <string>

#include "platform/input/InputAction.h"

namespace crumple::platform {

/// Pad buttons by position, as SDL's game-controller layout names them (south is A on an Xbox
/// pad, cross on a PlayStation one).
enum class GamepadButton {
    South,
    East,
    West,
    North,
    Start,
    Back,
    LeftShoulder,
    RightShoulder,
    DpadLeft,
    DpadRight,
    DpadUp,
    DpadDown,
    Count
};

/// Pad axes in SDL's game-controller order.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

/// One connected game pad as of the last poll.
struct Gamepad {
    int id = 0;  ///< stays the same while it is connected
    std::string name;
    float leftStickX = 0;    ///< -1 (left) to 1 (right)
    float leftStickY = 0;    ///< -1 (up) to 1 (down)
    float leftTrigger = 0;   ///< 0 to 1
    float rightTrigger = 0;  ///< 0 to 1
    std::bitset<static_cast<std::size_t>(GamepadButton::Count)> buttons;
    std::bitset<static_cast<std::size_t>(GamepadButton::Count)> pressed;  ///< went down this frame

    bool IsDown(GamepadButton b) const { return buttons.test(static_cast<std::size_t>(b)); }

    /// The pad's share of the player's actions: left stick (and d-pad) steers, the right
    /// trigger drives, the left trigger brakes, south pulls the handbrake, east fires the nitro,
    /// west drops a mine, north fires the beam, start pauses. In menus the d-pad and the left
    /// stick move the focus, south presses and east goes back.
    bool IsHeld(InputAction action) const;
    bool WasPressed(InputAction action) const;
    /// Forgets this frame's press of the action's button.
    void Consume(InputAction action);
    /// Steering after the stick's dead zone: -1 to 1.
    float Steer() const;
};

}  // namespace crumple::platform
