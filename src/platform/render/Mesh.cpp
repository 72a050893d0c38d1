#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace crumple::platform {

void Mesh::SetVertices(std::vector<Vec3>&& vertices) {
    vertices_ = std::move(vertices);
    Touch(Array::Vertices);
}

void Mesh::SetVertices(const std::vector<Vec3>& vertices) {
    // Copied into the storage the mesh has: a part dented every frame reuses it.
    vertices_ = vertices;
    Touch(Array::Vertices);
}

void Mesh::SetNormals(std::vector<Vec3>&& normals) {
    normals_ = std::move(normals);
    Touch(Array::Normals);
}

void Mesh::SetNormals(const std::vector<Vec3>& normals) {
    // Copied into the storage the mesh has: a part dented every frame reuses it.
    normals_ = normals;
    Touch(Array::Normals);
}

void Mesh::SetColors(std::vector<Color>&& colors) {
    colors_ = std::move(colors);
    Touch(Array::Colors);
}

void Mesh::SetColors(const std::vector<Color>& colors) {
    // Copied into the storage the mesh has: a part dented every frame reuses it.
    colors_ = colors;
    Touch(Array::Colors);
}

void Mesh::SetUvs(std::vector<Vec2> uvs) {
    uvs_ = std::move(uvs);
    Touch(Array::Uvs);
}

void Mesh::SetTriangles(std::vector<std::uint32_t> triangles, std::vector<SubMesh> subMeshes) {
    if (triangles.size() % 3 != 0)
        throw std::invalid_argument("the triangle list is not a multiple of 3 indices");
    for (std::uint32_t index : triangles) {
        if (index >= vertices_.size())
            throw std::invalid_argument("vertex index " + std::to_string(index) +
                                        " is outside the " + std::to_string(vertices_.size()) +
                                        " vertices");
    }
    if (subMeshes.empty())
        subMeshes.push_back({0, static_cast<std::uint32_t>(triangles.size())});
    for (const SubMesh& s : subMeshes) {
        if (s.indexCount % 3 != 0 || std::uint64_t{s.indexStart} + s.indexCount > triangles.size())
            throw std::invalid_argument("a sub-mesh lies outside the triangle list");
    }
    triangles_ = std::move(triangles);
    subMeshes_ = std::move(subMeshes);
    Touch(Array::Triangles);
}

void Mesh::RecalculateNormals() {
    std::vector<Vec3> normals(vertices_.size(), Vec3::Zero());
    for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        std::uint32_t a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
        // The cross product's length is twice the area, which weights larger faces more.
        Vec3 n = Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) {
        float length = n.Length();
        n = length > 1e-12f ? n / length : Vec3::Up();
    }
    normals_ = std::move(normals);
    Touch(Array::Normals);
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    constexpr float inf = std::numeric_limits<float>::infinity();
    Vec3 lo{inf, inf, inf}, hi{-inf, -inf, -inf};
    for (Vec3 v : vertices_) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

std::size_t Mesh::UploadBytes() const {
    return vertices_.size() * sizeof(Vec3) + normals_.size() * sizeof(Vec3) +
           colors_.size() * sizeof(Color) + uvs_.size() * sizeof(Vec2) +
           triangles_.size() * sizeof(std::uint32_t);
}

}  // namespace crumple::platform
