#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace crumple::platform {

/// The keys the game can bind. The first eleven drive by default; the rest are there to rebind
/// to and for the menus (Escape pauses, F12 takes a screenshot).
enum class Key {
    Up,
    Down,
    Left,
    Right,
    W,
    A,
    S,
    D,
    Space,
    LeftShift,
    RightShift,
    Escape,
    Enter,
    Tab,
    Backspace,
    F12,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    B,
    C,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    T,
    U,
    V,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Count
};

/// The name settings files use for a key ("Up", "LeftShift", "Escape", "F12", "Q", "7").
std::string KeyName(Key key);
/// The key a name stands for, or nothing for an unknown name.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace crumple::platform
