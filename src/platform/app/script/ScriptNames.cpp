/*
 * Finds the pad button or axis for a name by its place in a table: the index of the matching name
 * is cast to the enumeration. Names match exactly, case included, and an unknown one gives
 * nothing.
 */
#include "platform/app/script/ScriptNames.h"

#include <array>

namespace crumple::platform {

namespace {

// The order must follow the enumeration, as "Start" at index 4 stands for the button with value 4.
constexpr std::array<std::string_view, static_cast<std::size_t>(GamepadButton::Count)> ButtonNames =
    {"South",        "East",          "West",     "North",     "Start",  "Back",
     "LeftShoulder", "RightShoulder", "DpadLeft", "DpadRight", "DpadUp", "DpadDown"};
constexpr std::array<std::string_view, static_cast<std::size_t>(GamepadAxis::Count)> AxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};

template <class E, std::size_t N>
std::optional<E> Lookup(const std::array<std::string_view, N>& names, std::string_view name) {
    // An empty result leaves the error message to the caller, who knows the step.
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name)
            return static_cast<E>(i);
    }
    return std::nullopt;
}

}  // namespace

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
    return Lookup<GamepadButton>(ButtonNames, name);
}

std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) {
    return Lookup<GamepadAxis>(AxisNames, name);
}

}  // namespace crumple::platform
