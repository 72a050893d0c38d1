#pragma once

#include "platform/render/Bounds.h"
#include "platform/render/Matrix4.h"

namespace crumple::platform {

/// The six planes of a camera's view volume, taken from its view-projection matrix.
class Frustum {
public:
    explicit Frustum(const Matrix4& viewProjection);

    /// Whether any part of the box may be seen (conservative: a box near a corner may pass).
    bool Intersects(const Bounds& box) const;

private:
    struct Plane {
        Vec3 normal;  ///< points inside
        float offset;
    };
    Plane planes_[6];
};

}  // namespace crumple::platform
