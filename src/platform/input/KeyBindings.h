#pragma once

#include <array>
#include <vector>

#include "platform/input/InputAction.h"
#include "platform/input/KeyboardState.h"

namespace crumple::platform {

/// Which keys do what. By default arrows or WASD drive and steer, space pulls the handbrake,
/// either shift fires the nitro, Q drops a mine, E fires the beam, Escape pauses and F12 takes a
/// screenshot; in menus arrows or WASD move the focus, Enter or Space press the focused control
/// and Escape or Backspace go back. A key does one thing only among the game's actions and one
/// among the menu's: binding it to an action takes it from any other of the same kind.
class KeyBindings {
public:
    KeyBindings();

    const std::vector<Key>& KeysFor(InputAction action) const { return keys_[Index(action)]; }
    /// Makes `keys` the only keys of `action`, taking each from the action that had it.
    void Rebind(InputAction action, const std::vector<Key>& keys);
    /// Adds one key to `action`, taking it from the action that had it.
    void Add(InputAction action, Key key);
    /// The game action a key is bound to (or the menu action when `menu`), or nothing.
    std::optional<InputAction> ActionOf(Key key, bool menu = false) const;

    bool IsHeld(const KeyboardState& keys, InputAction action) const;
    bool WasPressed(const KeyboardState& keys, InputAction action) const;

    bool operator==(const KeyBindings&) const = default;

private:
    static std::size_t Index(InputAction a) { return static_cast<std::size_t>(a); }
    void Unbind(Key key, bool menu);

    std::array<std::vector<Key>, static_cast<std::size_t>(InputAction::Count)> keys_;
};

}  // namespace crumple::platform
