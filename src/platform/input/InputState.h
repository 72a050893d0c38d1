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

/// Feeds an InputState from the devices of a platform.
class InputBackend {
public:
    virtual ~InputBackend() = default;
    /// Before each frame: reads what must be polled and starts the frame of `state`.
    virtual void BeginFrame() = 0;
};

/// No devices at all, for headless runs: tests and scripts write the state themselves.
class NullInputBackend : public InputBackend {
public:
    explicit NullInputBackend(InputState& state) : state_(state) {}
    void BeginFrame() override { state_.BeginFrame(); }

private:
    InputState& state_;
};

}  // namespace crumple::platform
