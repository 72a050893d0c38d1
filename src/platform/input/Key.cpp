/*
 * Maps keys to names and back through one table indexed by the enum's value.
 */
#include "platform/input/Key.h"

#include <array>

namespace crumple::platform {

namespace {

// Must list the names in the enum's order; both lookups rely on position alone.
constexpr std::array<const char*, static_cast<std::size_t>(Key::Count)> Names = {
    "Up",       "Down",      "Left",       "Right",    "W",     "A",   "S",         "D",
    "Space",    "LeftShift", "RightShift", "Escape",   "Enter", "Tab", "Backspace", "F12",
    "LeftCtrl", "RightCtrl", "LeftAlt",    "RightAlt", "B",     "C",   "E",         "F",
    "G",        "H",         "I",          "J",        "K",     "L",   "M",         "N",
    "O",        "P",         "Q",          "R",        "T",     "U",   "V",         "X",
    "Y",        "Z",         "0",          "1",        "2",     "3",   "4",         "5",
    "6",        "7",         "8",          "9"};

}  // namespace

// Count or a value beyond it gives "?", which KeyFromName does not accept back.
std::string KeyName(Key key) {
    auto i = static_cast<std::size_t>(key);
    return i < Names.size() ? Names[i] : "?";
}

// The match is exact and case-sensitive: "Q" is found, "q" is not.
std::optional<Key> KeyFromName(std::string_view name) {
    for (std::size_t i = 0; i < Names.size(); ++i) {
        if (name == Names[i])
            return static_cast<Key>(i);
    }
    return std::nullopt;
}

}  // namespace crumple::platform
