/*
 * Translates the state of a pad's sticks, triggers and buttons into steering and game actions.
 * Held actions may come from analog input or buttons, whereas presses are looked up by button
 * alone. Several actions share a button, so driving and menu code see the same press.
 */
#include "platform/input/Gamepad.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace crumple::platform {

namespace {

/// Worn sticks rest a little off centre; below this they count as centred.
constexpr float StickDeadZone = 0.15f;
/// How far a trigger must go down to count as a held action (menus, pause).
constexpr float TriggerHeld = 0.5f;

// The single button behind an action, or nullopt for those without one, such as Throttle and
// Brake, which IsHeld reads from the triggers.
std::optional<GamepadButton> ButtonOf(InputAction action) {
    switch (action) {
        case InputAction::Handbrake:
            return GamepadButton::South;
        case InputAction::Nitro:
            return GamepadButton::East;
        case InputAction::Mine:
            return GamepadButton::West;
        case InputAction::Beam:
            return GamepadButton::North;
        case InputAction::Pause:
            return GamepadButton::Start;
        case InputAction::SteerLeft:
            return GamepadButton::DpadLeft;
        case InputAction::SteerRight:
            return GamepadButton::DpadRight;
        case InputAction::MenuUp:
            return GamepadButton::DpadUp;
        case InputAction::MenuDown:
            return GamepadButton::DpadDown;
        case InputAction::MenuLeft:
            return GamepadButton::DpadLeft;
        case InputAction::MenuRight:
            return GamepadButton::DpadRight;
        case InputAction::MenuConfirm:
            return GamepadButton::South;
        case InputAction::MenuBack:
            return GamepadButton::East;
        default:
            return std::nullopt;
    }
}

}  // namespace

float Gamepad::Steer() const {
    float x = std::clamp(leftStickX, -1.0f, 1.0f);
    if (std::fabs(x) < StickDeadZone)
        x = 0;
    else  // rescaled so that steering starts from 0 just past the dead zone
        x = std::copysign((std::fabs(x) - StickDeadZone) / (1 - StickDeadZone), x);
    // Left and right together cancel out. The pad adds to the stick, so the sum is clamped again.
    float pad = (IsDown(GamepadButton::DpadRight) ? 1.0f : 0.0f) -
                (IsDown(GamepadButton::DpadLeft) ? 1.0f : 0.0f);
    return std::clamp(x + pad, -1.0f, 1.0f);
}

bool Gamepad::IsHeld(InputAction action) const {
    switch (action) {
        case InputAction::Throttle:
            return rightTrigger >= TriggerHeld;
        case InputAction::Brake:
            return leftTrigger >= TriggerHeld;
        // Steering is tested after the dead zone is rescaled, so the stick alone must reach 0.575:
        // (0.575 - 0.15) / 0.85 = 0.5. The menu directions below compare the raw stick with 0.5.
        case InputAction::SteerLeft:
            return Steer() <= -TriggerHeld;
        case InputAction::SteerRight:
            return Steer() >= TriggerHeld;
        case InputAction::MenuUp:
            // Negative y is up on this stick.
            return leftStickY <= -TriggerHeld || IsDown(GamepadButton::DpadUp);
        case InputAction::MenuDown:
            return leftStickY >= TriggerHeld || IsDown(GamepadButton::DpadDown);
        case InputAction::MenuLeft:
            return leftStickX <= -TriggerHeld || IsDown(GamepadButton::DpadLeft);
        case InputAction::MenuRight:
            return leftStickX >= TriggerHeld || IsDown(GamepadButton::DpadRight);
        default:
            break;
    }
    auto b = ButtonOf(action);
    return b && IsDown(*b);
}

// Looks only at buttons: a trigger pull or a stick push never counts as a press here, even where
// IsHeld reports the action as held.
bool Gamepad::WasPressed(InputAction action) const {
    auto b = ButtonOf(action);
    return b && pressed.test(static_cast<std::size_t>(*b));
}

// Clears the press for every action on the same button: consuming MenuConfirm also uses up
// Handbrake, as both sit on South.
void Gamepad::Consume(InputAction action) {
    if (auto b = ButtonOf(action))
        pressed.reset(static_cast<std::size_t>(*b));
}

}  // namespace crumple::platform
