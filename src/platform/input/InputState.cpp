/*
 * Answers for an action by asking the key bindings first and then each connected pad.
 */
#include "platform/input/InputState.h"

#include <algorithm>

namespace crumple::platform {

bool InputState::IsHeld(InputAction action) const {
    return bindings.IsHeld(keys, action) ||
           std::any_of(gamepads.Pads().begin(), gamepads.Pads().end(),
                       [&](const Gamepad& p) { return p.IsHeld(action); });
}

bool InputState::WasPressed(InputAction action) const {
    return bindings.WasPressed(keys, action) ||
           std::any_of(gamepads.Pads().begin(), gamepads.Pads().end(),
                       [&](const Gamepad& p) { return p.WasPressed(action); });
}

void InputState::Consume(InputAction action) {
    // The press is cleared on the key itself, so other actions sharing it lose it too: by default,
    // consuming MenuBack also hides Escape from Pause.
    for (Key key : bindings.KeysFor(action))
        keys.Consume(key);
    for (Gamepad& pad : gamepads.Pads())
        pad.Consume(action);
}

}  // namespace crumple::platform
