#pragma once

#include "platform/input/GamepadSet.h"
#include "platform/input/KeyBindings.h"
#include "platform/input/KeyboardState.h"
#include "platform/input/TouchInput.h"

namespace crumple::platform {

/// Everything the player's hands do this frame, from whichever devices there are. An input
/// backend fills it; the frame loop, the interface and the input devices read it.
class InputState {
public:
    KeyboardState keys;
    KeyBindings bindings;
    TouchInput touches;
    GamepadSet gamepads;

    /// Held on the keyboard or any pad.
    bool IsHeld(InputAction action) const;
    /// Went down since the last frame on the keyboard or any pad (pause, screenshot, weapons).
    bool WasPressed(InputAction action) const;

    /// Starts a frame for the keyboard and the touches; pads are polled by their backend.
    void BeginFrame() {
        keys.BeginFrame();
        touches.BeginFrame();
    }
};

}  // namespace crumple::platform
