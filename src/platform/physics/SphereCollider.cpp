/*
 * Sizes a sphere collider in world space and turns it into a latitude-longitude triangle mesh of
 * that same radius.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/SceneObject.h"

namespace crumple::platform {

namespace {

constexpr int Rings = 8;
constexpr int Segments = 12;

// Ring 0 is the +y pole and ring 8 the -y pole; segment 12 comes back round to segment 0, so
// callers need no wrap-around.
Vec3 UnitPoint(int ring, int segment) {
    float polar = std::numbers::pi_v<float> * static_cast<float>(ring) / Rings;
    float azimuth = 2 * std::numbers::pi_v<float> * static_cast<float>(segment) / Segments;
    return {std::sin(polar) * std::cos(azimuth), std::cos(polar),
            std::sin(polar) * std::sin(azimuth)};
}

}  // namespace

// Stays a sphere under uneven or mirrored scale: radius 0.5 at scale (1, -3, 2) gives 1.5.
float SphereCollider::WorldRadius() const {
    Vec3 s = GetTransform().LossyScale();
    return radius * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
}

// Appends 168 triangles and keeps what `out` already holds.
void SphereCollider::AppendWorldTriangles(std::vector<Vec3>& out) const {
    const Transform& t = GetTransform();
    Vec3 mid = t.TransformPoint(center);
    Quat rotation = t.Rotation();
    float r = WorldRadius();
    auto at = [&](int ring, int segment) {
        return mid + rotation * (UnitPoint(ring, segment) * r);
    };
    for (int ring = 0; ring < Rings; ++ring) {
        for (int s = 0; s < Segments; ++s) {
            Vec3 a = at(ring, s), b = at(ring, s + 1), c = at(ring + 1, s), d = at(ring + 1, s + 1);
            // Each band splits into two outward-facing triangles; the polar caps need one.
            if (ring > 0)
                out.insert(out.end(), {a, b, c});
            if (ring < Rings - 1)
                out.insert(out.end(), {b, d, c});
        }
    }
}

void SphereCollider::DescribeFields(FieldList<SphereCollider>& f) {
    DescribeColliderFields(f);
    // WorldRadius strips the sign from the scale only, so a negative radius would stay negative.
    f.Field("radius", &SphereCollider::radius).Range(0, MaxTripleValue);
}

}  // namespace crumple::platform
