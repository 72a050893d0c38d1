#pragma once

#include "platform/core/Vec3.h"

namespace crumple::platform {

/// A rotation. Euler angles are in degrees and apply roll about z, then pitch about x, then yaw
/// about y, so that a car's heading is its y angle and its roll is its z angle.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat Identity() { return {}; }
    static Quat AngleAxis(float degrees, Vec3 axis);
    static Quat Euler(float pitchX, float yawY, float rollZ);
    static Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    /// The rotation whose forward (z) axis points along `forward` and whose up axis is as close
    /// to `up` as the forward axis allows.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());

    /// Euler angles in degrees, each in [0, 360).
    Vec3 EulerAngles() const;
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const;

    Quat operator*(const Quat& o) const;
    Vec3 operator*(Vec3 v) const;
    constexpr bool operator==(const Quat&) const = default;
};

/// The angle between two rotations in degrees, 0 to 180.
float Angle(const Quat& a, const Quat& b);

}  // namespace crumple::platform
