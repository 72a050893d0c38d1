#include "platform/core/Quat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace crumple::platform {

namespace {

constexpr float DegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float RadToDeg = 180.0f / std::numbers::pi_v<float>;

float Wrap360(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0)
        a += 360.0f;
    // fmod of a tiny negative angle can round up to exactly 360.
    return a >= 360.0f ? 0.0f : a;
}

}  // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    float half = degrees * DegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float pitchX, float yawY, float rollZ) {
    return AngleAxis(yawY, Vec3::Up()) * AngleAxis(pitchX, Vec3::Right()) *
           AngleAxis(rollZ, Vec3::Forward());
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f.SquaredLength() == 0)
        return Identity();
    Vec3 r = Cross(up, f);
    if (r.SquaredLength() < 1e-12f)
        r = Cross(Vec3::Forward(), f);
    if (r.SquaredLength() < 1e-12f)
        r = Vec3::Right();
    r = r.Normalized();
    Vec3 u = Cross(f, r);
    // Columns r, u, f form the rotation matrix; convert it to a quaternion.
    float trace = r.x + u.y + f.z;
    Quat q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.Normalized();
}

Vec3 Quat::EulerAngles() const {
    // Rows of the rotation matrix needed for the yaw-pitch-roll decomposition.
    float m12 = 2 * (y * z - w * x);  // -sin(pitch)
    float pitch = std::asin(std::clamp(-m12, -1.0f, 1.0f));
    float yaw, roll;
    if (std::abs(m12) < 0.9999f) {
        float m02 = 2 * (x * z + w * y);
        float m22 = 1 - 2 * (x * x + y * y);
        float m10 = 2 * (x * y + w * z);
        float m11 = 1 - 2 * (x * x + z * z);
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: roll and yaw turn about the same axis; keep roll 0.
        float m00 = 1 - 2 * (y * y + z * z);
        float m20 = 2 * (x * z - w * y);
        yaw = std::atan2(-m20, m00);
        roll = 0;
    }
    return {Wrap360(pitch * RadToDeg), Wrap360(yaw * RadToDeg), Wrap360(roll * RadToDeg)};
}

Quat Quat::Normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < 1e-12f)
        return Identity();
    return {x / l, y / l, z / l, w / l};
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = 2.0f * Cross(u, v);
    return v + w * t + Cross(u, t);
}

float Angle(const Quat& a, const Quat& b) {
    // atan2 of the relative rotation stays precise for small angles, where acos does not.
    Quat r = a.Inverse() * b;
    float sine = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2.0f * std::atan2(sine, std::abs(r.w)) * RadToDeg;
}

}  // namespace crumple::platform
