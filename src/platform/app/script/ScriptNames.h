#pragma once

#include <optional>
#include <string_view>

#include "platform/input/Gamepad.h"

namespace crumple::platform {

/// Pad buttons and axes as scripts name them: "South", "Start", "LeftShoulder", "LeftX",
/// "RightTrigger", after the enumerations.
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);

}  // namespace crumple::platform
