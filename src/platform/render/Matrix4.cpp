/*
 * Builds and multiplies the matrices that take points from model to world, view and clip space.
 * Points are columns, so a product applies its right-hand matrix first. Results start as the
 * identity, which is why TRS and View never write the last row.
 */
#include "platform/render/Matrix4.h"

#include <cmath>
#include <numbers>

namespace crumple::platform {

Matrix4 Matrix4::TRS(Vec3 position, Quat rotation, Vec3 scale) {
    Vec3 x = rotation * Vec3::Right() * scale.x;
    Vec3 y = rotation * Vec3::Up() * scale.y;
    Vec3 z = rotation * Vec3::Forward() * scale.z;
    Matrix4 r;
    r.m[0] = x.x, r.m[1] = x.y, r.m[2] = x.z;
    r.m[4] = y.x, r.m[5] = y.y, r.m[6] = y.z;
    r.m[8] = z.x, r.m[9] = z.y, r.m[10] = z.z;
    r.m[12] = position.x, r.m[13] = position.y, r.m[14] = position.z;
    return r;
}

Matrix4 Matrix4::View(Vec3 position, Quat rotation) {
    // The transpose of an orthonormal rotation is its inverse.
    Vec3 x = rotation * Vec3::Right();
    Vec3 y = rotation * Vec3::Up();
    Vec3 z = rotation * Vec3::Forward();
    Matrix4 r;
    // The last column makes the camera's own position map to the origin.
    r.At(0, 0) = x.x, r.At(0, 1) = x.y, r.At(0, 2) = x.z, r.At(0, 3) = -Dot(x, position);
    r.At(1, 0) = y.x, r.At(1, 1) = y.y, r.At(1, 2) = y.z, r.At(1, 3) = -Dot(y, position);
    r.At(2, 0) = z.x, r.At(2, 1) = z.y, r.At(2, 2) = z.z, r.At(2, 3) = -Dot(z, position);
    return r;
}

Matrix4 Matrix4::Perspective(float fovDegrees, float aspect, float nearClip, float farClip) {
    // Dividing by 360 halves the angle and converts it to radians in one step: 90 degrees gives
    // tan(45°), so f is 1.
    float f = 1.0f / std::tan(fovDegrees * std::numbers::pi_v<float> / 360.0f);
    Matrix4 r;
    r.At(0, 0) = f / aspect;
    r.At(1, 1) = f;
    // Depth runs from -1 at the near plane to 1 at the far one after the division by w. With near
    // 1 and far 3 the terms are 2 and -3: z = 1 gives -1 / 1, and z = 3 gives 3 / 3.
    r.At(2, 2) = (farClip + nearClip) / (farClip - nearClip);
    r.At(2, 3) = -2 * farClip * nearClip / (farClip - nearClip);
    // Puts view-space z into w, so that the later division shrinks distant things.
    r.At(3, 2) = 1;
    r.At(3, 3) = 0;
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += At(row, k) * o.At(k, column);
            r.At(row, column) = sum;
        }
    }
    return r;
}

void Matrix4::TransformHomogeneous(Vec3 p, float out[4]) const {
    for (int row = 0; row < 4; ++row)
        out[row] = At(row, 0) * p.x + At(row, 1) * p.y + At(row, 2) * p.z + At(row, 3);
}

Vec3 Matrix4::TransformPoint(Vec3 p) const {
    float h[4];
    TransformHomogeneous(p, h);
    // Drops w without dividing, so this suits TRS and View matrices but not a projection.
    return {h[0], h[1], h[2]};
}

void Matrix4::NormalMatrix(float out[9]) const {
    float a = At(0, 0), b = At(0, 1), c = At(0, 2);
    float d = At(1, 0), e = At(1, 1), f = At(1, 2);
    float g = At(2, 0), h = At(2, 1), i = At(2, 2);
    float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A flattened matrix has no inverse; the zero factor then yields all-zero normals instead of
    // infinities.
    float s = std::fabs(det) > 1e-20f ? 1.0f / det : 0.0f;
    // The inverse transpose is the cofactor matrix divided by the determinant; column major.
    out[0] = (e * i - f * h) * s, out[3] = -(d * i - f * g) * s, out[6] = (d * h - e * g) * s;
    out[1] = -(b * i - c * h) * s, out[4] = (a * i - c * g) * s, out[7] = -(a * h - b * g) * s;
    out[2] = (b * f - c * e) * s, out[5] = -(a * f - c * d) * s, out[8] = (a * e - b * d) * s;
}

}  // namespace crumple::platform
