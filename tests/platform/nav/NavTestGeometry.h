#pragma once

#include <vector>

#include "platform/core/Vec3.h"

namespace crumple::testing {

/// Appends the twelve triangles of an axis-aligned box.
inline void AddBox(std::vector<platform::Vec3>& out, platform::Vec3 min, platform::Vec3 max) {
    auto corner = [&](int i) {
        return platform::Vec3{i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z};
    };
    const int faces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                             {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
    for (const auto& f : faces) {
        out.insert(out.end(), {corner(f[0]), corner(f[1]), corner(f[2]), corner(f[0]), corner(f[2]),
                               corner(f[3])});
    }
}

/// Whether the segment passes through the box's footprint (x and z, ignoring height).
inline bool CrossesFootprint(platform::Vec3 a, platform::Vec3 b, platform::Vec3 min,
                             platform::Vec3 max) {
    constexpr int Samples = 200;
    for (int i = 0; i <= Samples; ++i) {
        float t = static_cast<float>(i) / Samples;
        platform::Vec3 p = a + (b - a) * t;
        if (p.x > min.x && p.x < max.x && p.z > min.z && p.z < max.z)
            return true;
    }
    return false;
}

}  // namespace crumple::testing
