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
    /// The player works the menus with keys or a pad, so their focus shows, rather than with
    /// touches or the mouse. Kept across scenes, as the player's hands are.
    bool menuFocusShown = false;

    /// Held on the keyboard or any pad.
    bool IsHeld(InputAction action) const;
    /// Went down since the last frame on the keyboard or any pad (pause, screenshot, weapons).
    bool WasPressed(InputAction action) const;
    /// Marks this frame's press of `action`'s keys and pad button as used up: whoever reads it
    /// later in the frame sees no press (a menu that went back with Escape must not also pause).
    void Consume(InputAction action);

    /// The mouse moved, with or without a button down (window backends call it).
    void PointerMoved() { pointerMovedPending_ = true; }
    /// Whether the mouse moved since the last frame.
    bool PointerMovedThisFrame() const { return pointerMoved_; }

    /// Starts a frame for the keyboard and the touches; pads are polled by their backend.
    void BeginFrame() {
        keys.BeginFrame();
        touches.BeginFrame();
        pointerMoved_ = pointerMovedPending_;
        pointerMovedPending_ = false;
    }

private:
    bool pointerMovedPending_ = false;
    bool pointerMoved_ = false;
};

}  // namespace crumple::platform
