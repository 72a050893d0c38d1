/*
 * Maps actions to names and back through one table indexed by the enum's value.
 */
#include "platform/input/InputAction.h"

#include <array>

namespace crumple::platform {

namespace {

// Must follow the enum's order, or actions would read and write each other's names.
constexpr std::array<const char*, static_cast<std::size_t>(InputAction::Count)> ActionNames = {
    "Throttle", "Brake",     "SteerLeft",   "SteerRight", "Handbrake", "Nitro",
    "Mine",     "Beam",      "Pause",       "Screenshot", "MenuUp",    "MenuDown",
    "MenuLeft", "MenuRight", "MenuConfirm", "MenuBack"};

}  // namespace

std::string ActionName(InputAction action) {
    auto i = static_cast<std::size_t>(action);
    return i < ActionNames.size() ? ActionNames[i] : "?";
}

std::optional<InputAction> ActionFromName(std::string_view name) {
    for (std::size_t i = 0; i < ActionNames.size(); ++i) {
        if (name == ActionNames[i])
            return static_cast<InputAction>(i);
    }
    return std::nullopt;
}

// Tests a range, so the menu actions must stay together from MenuUp up to Count.
bool IsMenuAction(InputAction action) {
    return action >= InputAction::MenuUp && action < InputAction::Count;
}

}  // namespace crumple::platform
