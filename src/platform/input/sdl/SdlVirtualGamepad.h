#pragma once

#include <string>

#include "platform/input/Gamepad.h"

struct _SDL_Joystick;

namespace crumple::platform {

/// A game pad that exists only in software, seen by SDL like a plugged-in one: scripted runs
/// and tests plug it in, move its sticks, press its buttons and pull it out again. Needs SDL's
/// game-controller subsystem running (an SdlInputBackend starts it).
class SdlVirtualGamepad {
public:
    /// Plugs the pad in; throws std::runtime_error when SDL refuses.
    explicit SdlVirtualGamepad(const std::string& name = "Crumple virtual pad");
    /// Pulls it out.
    ~SdlVirtualGamepad();
    SdlVirtualGamepad(const SdlVirtualGamepad&) = delete;
    SdlVirtualGamepad& operator=(const SdlVirtualGamepad&) = delete;

    /// Sticks -1 to 1, triggers 0 to 1.
    void SetAxis(GamepadAxis axis, float value);
    void SetButton(GamepadButton button, bool down);

private:
    int deviceIndex_ = -1;
    _SDL_Joystick* joystick_ = nullptr;
};

}  // namespace crumple::platform
