/*
 * Gives the SDL button for each GamepadButton, so a poll can read a button by index and store its
 * state under the same index. Position is the whole mapping: entry 0 is SDL's A and fills South,
 * entry 8 is d-pad left and fills DpadLeft.
 */
#pragma once

// Only for the .cpp files of this folder: it includes SDL.
#include <SDL.h>

#include <iterator>

#include "platform/input/Gamepad.h"

namespace crumple::platform {

/// SDL's button for each GamepadButton, in the same order.
inline constexpr SDL_GameControllerButton SdlButtonCodes[] = {SDL_CONTROLLER_BUTTON_A,
                                                              SDL_CONTROLLER_BUTTON_B,
                                                              SDL_CONTROLLER_BUTTON_X,
                                                              SDL_CONTROLLER_BUTTON_Y,
                                                              SDL_CONTROLLER_BUTTON_START,
                                                              SDL_CONTROLLER_BUTTON_BACK,
                                                              SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                                              SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                                              SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                                                              SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                                                              SDL_CONTROLLER_BUTTON_DPAD_UP,
                                                              SDL_CONTROLLER_BUTTON_DPAD_DOWN};
// Stops the build when a button is added on one side only. It compares counts, not order, so two
// swapped entries would still compile.
static_assert(std::size(SdlButtonCodes) == static_cast<std::size_t>(GamepadButton::Count));

}  // namespace crumple::platform
