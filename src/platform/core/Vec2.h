#pragma once

namespace crumple::platform {

/// A point or size on the screen or the interface canvas. x grows to the right, y downwards.
struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    constexpr bool operator==(const Vec2&) const = default;
    /// Component by component: a size scaled by fractions.
    constexpr Vec2 Scaled(Vec2 o) const { return {x * o.x, y * o.y}; }
};

}  // namespace crumple::platform
