#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace crumple::platform {

/// What the player can do with keys or pad buttons; keys are bound to these.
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
    Count
};

/// The name settings files use ("Throttle", "SteerLeft", ...).
std::string ActionName(InputAction action);
std::optional<InputAction> ActionFromName(std::string_view name);

}  // namespace crumple::platform
