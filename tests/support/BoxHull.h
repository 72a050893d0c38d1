#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Mesh.h"

namespace crumple::testing {

/// A car-sized hull for dent tests and benchmarks: the surface of a 1.8 × 1.3 × 4.3 m box (the
/// cars' body collider), centred 0.95 m above the origin, gridded evenly to about
/// `vertexCount` vertices, painted red.
inline platform::MeshPtr BoxHull(int vertexCount) {
    using platform::Vec3;
    const Vec3 size{1.8f, 1.3f, 4.3f}, center{0, 0.95f, 0};
    float area = 2 * (size.x * size.y + size.x * size.z + size.y * size.z);
    float step = std::sqrt(area / static_cast<float>(vertexCount));
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> triangles;
    // One face: origin corner, two edge vectors along the face.
    auto face = [&](Vec3 corner, Vec3 u, Vec3 v) {
        int nu = std::max(1, static_cast<int>(std::lround(u.Length() / step)));
        int nv = std::max(1, static_cast<int>(std::lround(v.Length() / step)));
        auto base = static_cast<std::uint32_t>(vertices.size());
        for (int j = 0; j <= nv; ++j) {
            for (int i = 0; i <= nu; ++i)
                vertices.push_back(corner + u * (float(i) / nu) + v * (float(j) / nv));
        }
        auto row = static_cast<std::uint32_t>(nu + 1);
        for (int j = 0; j < nv; ++j) {
            for (int i = 0; i < nu; ++i) {
                std::uint32_t a =
                    base + static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
                triangles.insert(triangles.end(), {a, a + 1, a + row, a + 1, a + row + 1, a + row});
            }
        }
    };
    Vec3 lo = center - size * 0.5f;
    Vec3 x{size.x, 0, 0}, y{0, size.y, 0}, z{0, 0, size.z};
    face(lo, y, z);
    face(lo + x, z, y);
    face(lo, z, x);
    face(lo + y, x, z);
    face(lo, x, y);
    face(lo + z, y, x);
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->name = "BoxHull";
    mesh->SetColors(std::vector<platform::Color>(vertices.size(), {0.8f, 0.1f, 0.1f, 1}));
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace crumple::testing
