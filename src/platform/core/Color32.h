#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/core/Color.h"

namespace crumple::platform {

/// A colour of four 8-bit channels: red, green, blue, alpha.
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr bool operator==(const Color32&) const = default;

    /// Each channel truncated from clamp(x, 0, 1) × 255.
    static Color32 From(Color c) {
        auto channel = [](float x) {
            return static_cast<std::uint8_t>(std::clamp(x, 0.0f, 1.0f) * 255.0f);
        };
        return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
    }
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    /// Each channel truncated from a + (b − a) × t; `t` is clamped to 0…1.
    static Color32 Lerp(Color32 from, Color32 to, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        auto channel = [t](std::uint8_t x, std::uint8_t y) {
            return static_cast<std::uint8_t>(static_cast<float>(x) +
                                             (static_cast<float>(y) - static_cast<float>(x)) * t);
        };
        return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b),
                channel(from.a, to.a)};
    }
};

}  // namespace crumple::platform
