#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace crumple::platform {

/// What the player can do with keys or pad buttons; keys are bound to these. The menu actions
/// move the interface's focus and press the focused control; they only take their keys while a
/// menu is up, so they may share keys with the driving actions.
enum class InputAction {
    Throttle,
    Brake,
    SteerLeft,
    SteerRight,
    Handbrake,
    Nitro,
    Mine,
    Beam,
    Pause,
    Screenshot,
    MenuUp,
    MenuDown,
    MenuLeft,
    MenuRight,
    MenuConfirm,
    MenuBack,
    Count
};

/// The name settings files use ("Throttle", "SteerLeft", ...).
std::string ActionName(InputAction action);
std::optional<InputAction> ActionFromName(std::string_view name);
/// Whether an action belongs to the menus rather than to driving and the game.
bool IsMenuAction(InputAction action);

}  // namespace crumple::platform
