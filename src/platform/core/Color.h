#pragma once

namespace crumple::platform {

/// A colour of four floats, each 0 to 1: red, green, blue, alpha.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr bool operator==(const Color&) const = default;

    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
};

}  // namespace crumple::platform
