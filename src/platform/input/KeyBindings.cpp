/*
 * Maps each action to a list of keys, indexed by the action's enum value. Menu actions and game
 * actions form two separate groups, and changes go through Unbind so that a key sits in at most
 * one list per group. Queries run the other way, from an action's list to the keyboard state.
 */
#include "platform/input/KeyBindings.h"

#include <algorithm>
#include <array>

namespace crumple::platform {

KeyBindings::KeyBindings() {
    // The defaults bypass Add, so a key must not be repeated here within one group.
    keys_[Index(InputAction::Throttle)] = {Key::Up, Key::W};
    keys_[Index(InputAction::Brake)] = {Key::Down, Key::S};
    keys_[Index(InputAction::SteerLeft)] = {Key::Left, Key::A};
    keys_[Index(InputAction::SteerRight)] = {Key::Right, Key::D};
    keys_[Index(InputAction::Handbrake)] = {Key::Space};
    keys_[Index(InputAction::Nitro)] = {Key::LeftShift, Key::RightShift};
    keys_[Index(InputAction::Mine)] = {Key::Q};
    keys_[Index(InputAction::Beam)] = {Key::E};
    keys_[Index(InputAction::Pause)] = {Key::Escape};
    keys_[Index(InputAction::Screenshot)] = {Key::F12};
    keys_[Index(InputAction::MenuUp)] = {Key::Up, Key::W};
    keys_[Index(InputAction::MenuDown)] = {Key::Down, Key::S};
    keys_[Index(InputAction::MenuLeft)] = {Key::Left, Key::A};
    keys_[Index(InputAction::MenuRight)] = {Key::Right, Key::D};
    keys_[Index(InputAction::MenuConfirm)] = {Key::Enter, Key::Space};
    keys_[Index(InputAction::MenuBack)] = {Key::Escape, Key::Backspace};
}

// Only the lists of one group are touched: taking Up from Throttle leaves it on MenuUp.
void KeyBindings::Unbind(Key key, bool menu) {
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (IsMenuAction(static_cast<InputAction>(i)) == menu)
            std::erase(keys_[i], key);
    }
}

void KeyBindings::Rebind(InputAction action, const std::vector<Key>& keys) {
    // An empty `keys` leaves the action with no key at all.
    keys_[Index(action)].clear();
    for (Key key : keys)
        Add(action, key);
}

void KeyBindings::Add(InputAction action, Key key) {
    // Unbinding comes first and covers `action` too, so a key it already has moves to the end
    // instead of appearing twice.
    Unbind(key, IsMenuAction(action));
    keys_[Index(action)].push_back(key);
}

// The first match is the only one, since a group holds a key once.
std::optional<InputAction> KeyBindings::ActionOf(Key key, bool menu) const {
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (IsMenuAction(static_cast<InputAction>(i)) == menu &&
            std::find(keys_[i].begin(), keys_[i].end(), key) != keys_[i].end())
            return static_cast<InputAction>(i);
    }
    return std::nullopt;
}

bool KeyBindings::IsHeld(const KeyboardState& keys, InputAction action) const {
    const auto& bound = KeysFor(action);
    return std::any_of(bound.begin(), bound.end(), [&](Key k) { return keys.IsDown(k); });
}

bool KeyBindings::WasPressed(const KeyboardState& keys, InputAction action) const {
    const auto& bound = KeysFor(action);
    return std::any_of(bound.begin(), bound.end(), [&](Key k) { return keys.WasPressed(k); });
}

}  // namespace crumple::platform
