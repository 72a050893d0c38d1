#pragma once

#include "platform/core/Vec2.h"

namespace crumple::platform {

/// An axis-aligned rectangle: its top-left corner and its size (y grows downwards).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + width, y + height}; }
    constexpr Vec2 Size() const { return {width, height}; }
    constexpr Vec2 Center() const { return {x + width / 2, y + height / 2}; }
    /// Edges included on the top and left, excluded on the bottom and right, so two controls
    /// side by side never both contain a point.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace crumple::platform
