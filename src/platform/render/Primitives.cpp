/*
 * Builds box and plane meshes in memory, with positions, normals, colours, UVs and triangle
 * indices. The box is assembled face by face as grids of points in a cube from -1 to 1, scaled to
 * half the size, and its faces share no vertices, so edges keep separate normals. Both shapes hand
 * their arrays to a new mesh and compute its bounds last, once the positions are in place.
 */
#include "platform/render/Primitives.h"

#include <algorithm>

namespace crumple::platform {

MeshPtr MakeBox(Vec3 size, Color color, int divisions) {
    int n = std::max(divisions, 1);
    Vec3 half = size * 0.5f;
    // Each face: its normal and two axes in the plane, ordered so that the triangles wind the
    // way Mesh::RecalculateNormals reads them (normal = (b − a) × (c − a)).
    struct Face {
        Vec3 normal, u, v;
    };
    // Each row keeps v × u = normal, which the index order below relies on: for +x, (0,1,0) ×
    // (0,0,1) = (1,0,0). Swapping u and v would turn that face inside out.
    const Face faces[6] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                           {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    std::vector<Vec3> vertices, normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> triangles;
    for (const Face& f : faces) {
        auto base = static_cast<std::uint32_t>(vertices.size());
        for (int j = 0; j <= n; ++j) {
            for (int i = 0; i <= n; ++i) {
                float s = static_cast<float>(i) / n * 2 - 1, t = static_cast<float>(j) / n * 2 - 1;
                Vec3 p = f.normal + f.u * s + f.v * t;
                vertices.push_back(Scale(p, half));
                normals.push_back(f.normal);
                uvs.push_back({static_cast<float>(i) / n, static_cast<float>(j) / n});
            }
        }
        // Index of grid point (i, j) in this face, whose rows hold n + 1 points: with n = 2 the
        // second face has base 9, so at(1, 2) is 9 + 2 * 3 + 1 = 16.
        auto at = [base, n](int i, int j) {
            return base + static_cast<std::uint32_t>(j * (n + 1) + i);
        };
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                triangles.insert(triangles.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1)});
                triangles.insert(triangles.end(), {at(i, j), at(i + 1, j + 1), at(i + 1, j)});
            }
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Box";
    // Taken before the move below, which gives the vertices away.
    std::size_t count = vertices.size();
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetColors(std::vector<Color>(count, color));
    mesh->SetUvs(std::move(uvs));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateBounds();
    return mesh;
}

MeshPtr MakePlane(float side, Color color) {
    float h = side * 0.5f;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Plane";
    mesh->SetVertices({{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}});
    mesh->SetNormals(std::vector<Vec3>(4, Vec3::Up()));
    mesh->SetColors(std::vector<Color>(4, color));
    mesh->SetUvs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh->SetTriangles({0, 3, 2, 0, 2, 1});
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace crumple::platform
