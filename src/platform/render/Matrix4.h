#pragma once

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

namespace crumple::platform {

/// A 4 × 4 matrix in column-major order, as GL takes it. Our axes are x right, y up, z forward;
/// the projection maps view-space z (forward) to depth, so no axis is mirrored on the way to the
/// screen.
struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& At(int row, int column) { return m[column * 4 + row]; }
    float At(int row, int column) const { return m[column * 4 + row]; }

    static Matrix4 Identity() { return {}; }
    /// Translation, rotation and scale, applied scale first.
    static Matrix4 TRS(Vec3 position, Quat rotation, Vec3 scale);
    /// The inverse of a camera's pose (no scale): world to view space.
    static Matrix4 View(Vec3 position, Quat rotation);
    /// Vertical field of view in degrees; near and far clip distances in metres.
    static Matrix4 Perspective(float fovDegrees, float aspect, float nearClip, float farClip);

    Matrix4 operator*(const Matrix4& o) const;
    Vec3 TransformPoint(Vec3 p) const;
    /// x, y, z of the product with (p, 1) and its w, for clip space.
    void TransformHomogeneous(Vec3 p, float out[4]) const;
    /// The upper 3 × 3 block's inverse transpose, for normals under non-uniform scale; column
    /// major, 9 floats.
    void NormalMatrix(float out[9]) const;
};

}  // namespace crumple::platform
