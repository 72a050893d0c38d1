/*
 * Stores a box as centre and half sizes and derives its corners on each call, so they cannot drift
 * apart.
 */
#pragma once

#include <algorithm>

#include "platform/core/Vec3.h"

namespace crumple::platform {

/// An axis-aligned box by its centre and half sizes (m, or the mesh's local units).
struct Bounds {
    Vec3 center;
    Vec3 extents;

    constexpr bool operator==(const Bounds&) const = default;

    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.0f; }
    bool Contains(Vec3 p) const {
        Vec3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z &&
               p.z <= hi.z;
    }
    // A point inside comes back unchanged. std::clamp requires lo <= hi, so the extents must not
    // be negative.
    Vec3 ClosestPoint(Vec3 p) const {
        Vec3 lo = Min(), hi = Max();
        return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y),
                std::clamp(p.z, lo.z, hi.z)};
    }
    // lo.x 2 and hi.x 6 give centre 4 and extent 2.
    static Bounds FromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

}  // namespace crumple::platform
