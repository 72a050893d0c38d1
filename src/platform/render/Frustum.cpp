#include "platform/render/Frustum.h"

#include <array>
#include <cmath>

namespace crumple::platform {

Frustum::Frustum(const Matrix4& vp) {
    // Gribb and Hartmann: each plane is the last row plus or minus one of the others.
    auto row = [&vp](int r) {
        return std::array<float, 4>{vp.At(r, 0), vp.At(r, 1), vp.At(r, 2), vp.At(r, 3)};
    };
    auto w = row(3);
    for (int i = 0; i < 6; ++i) {
        auto other = row(i / 2);
        float sign = i % 2 == 0 ? 1.0f : -1.0f;
        Vec3 n{w[0] + sign * other[0], w[1] + sign * other[1], w[2] + sign * other[2]};
        float d = w[3] + sign * other[3];
        float length = n.Length();
        planes_[i] = {n / length, d / length};
    }
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const Plane& p : planes_) {
        // The box corner furthest along the plane's normal decides.
        float reach = box.extents.x * std::fabs(p.normal.x) +
                      box.extents.y * std::fabs(p.normal.y) + box.extents.z * std::fabs(p.normal.z);
        if (Dot(p.normal, box.center) + p.offset + reach < 0)
            return false;
    }
    return true;
}

}  // namespace crumple::platform
