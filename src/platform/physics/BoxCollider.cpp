#include "platform/physics/BoxCollider.h"

#include <array>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/SceneObject.h"

namespace crumple::platform {

namespace {

// Corner i has x from bit 0, y from bit 1, z from bit 2 (set = positive side).
// Each face lists its corners counter-clockwise seen from outside.
constexpr std::array<std::array<int, 4>, 6> Faces = {{
    {1, 3, 7, 5},  // +x
    {0, 4, 6, 2},  // -x
    {2, 6, 7, 3},  // +y
    {0, 1, 5, 4},  // -y
    {4, 5, 7, 6},  // +z
    {0, 2, 3, 1},  // -z
}};

}  // namespace

std::vector<Vec3> BoxCollider::WorldCorners() const {
    const Transform& t = GetTransform();
    Vec3 half = size * 0.5f;
    std::vector<Vec3> corners;
    corners.reserve(8);
    for (int i = 0; i < 8; ++i) {
        Vec3 local = {i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z};
        corners.push_back(t.TransformPoint(center + local));
    }
    return corners;
}

void BoxCollider::AppendWorldTriangles(std::vector<Vec3>& out) const {
    std::vector<Vec3> c = WorldCorners();
    for (const auto& face : Faces) {
        auto at = [&](int k) {
            return c[static_cast<std::size_t>(face[static_cast<std::size_t>(k)])];
        };
        out.insert(out.end(), {at(0), at(1), at(2), at(0), at(2), at(3)});
    }
}

void BoxCollider::DescribeFields(FieldList<BoxCollider>& f) {
    DescribeColliderFields(f);
    f.Field("size", &BoxCollider::size).Min(0);
}

}  // namespace crumple::platform
