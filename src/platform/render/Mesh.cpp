/*
 * Stores a mesh's arrays, marks what changed and can free the arrays while they can be made again.
 * The setters and `RecalculateNormals` call `BeginWrite` before they change anything and `Touch`
 * afterwards, which moves the version marks. `ReleaseArrays` notes the sizes and frees the memory;
 * the next array read or write goes through `Restore`, which runs the source again.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <stdexcept>

namespace crumple::platform {

// Neither normals nor bounds follow the new positions; `RecalculateNormals` and
// `RecalculateBounds` have to be called for that.
void Mesh::SetVertices(std::vector<Vec3>&& vertices) {
    BeginWrite();
    vertices_ = std::move(vertices);
    Touch(Array::Vertices);
}

void Mesh::SetVertices(const std::vector<Vec3>& vertices) {
    BeginWrite();
    // Copied into the storage the mesh has: a part dented every frame reuses it.
    vertices_ = vertices;
    Touch(Array::Vertices);
}

void Mesh::SetNormals(std::vector<Vec3>&& normals) {
    BeginWrite();
    normals_ = std::move(normals);
    Touch(Array::Normals);
}

void Mesh::SetNormals(const std::vector<Vec3>& normals) {
    BeginWrite();
    // Copied into the storage the mesh has: a part dented every frame reuses it.
    normals_ = normals;
    Touch(Array::Normals);
}

void Mesh::SetColors(std::vector<Color>&& colors) {
    BeginWrite();
    colors_ = std::move(colors);
    Touch(Array::Colors);
}

void Mesh::SetColors(const std::vector<Color>& colors) {
    BeginWrite();
    // Copied into the storage the mesh has: a part dented every frame reuses it.
    colors_ = colors;
    Touch(Array::Colors);
}

void Mesh::SetUvs(std::vector<Vec2> uvs) {
    BeginWrite();
    uvs_ = std::move(uvs);
    Touch(Array::Uvs);
}

void Mesh::SetTriangles(std::vector<std::uint32_t> triangles, std::vector<SubMesh> subMeshes) {
    // Has to come before the checks: a released mesh has an empty `vertices_`, so every index
    // would be refused.
    BeginWrite();
    if (triangles.size() % 3 != 0)
        throw std::invalid_argument("the triangle list is not a multiple of 3 indices");
    // Indices are checked against the present vertices, so those must be set first.
    for (std::uint32_t index : triangles) {
        if (index >= vertices_.size())
            throw std::invalid_argument("vertex index " + std::to_string(index) +
                                        " is outside the " + std::to_string(vertices_.size()) +
                                        " vertices");
    }
    if (subMeshes.empty())
        subMeshes.push_back({0, static_cast<std::uint32_t>(triangles.size())});
    for (const SubMesh& s : subMeshes) {
        // The sum is made in 64 bits, since in 32 bits a start of 4294967295 plus 3 would wrap to
        // 2 and pass.
        if (s.indexCount % 3 != 0 || std::uint64_t{s.indexStart} + s.indexCount > triangles.size())
            throw std::invalid_argument("a sub-mesh lies outside the triangle list");
    }
    // Nothing is stored until all checks have passed, so a throw leaves the old triangles and
    // sub-meshes in place.
    triangles_ = std::move(triangles);
    subMeshes_ = std::move(subMeshes);
    Touch(Array::Triangles);
}

void Mesh::RecalculateNormals() {
    BeginWrite();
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
        // A vertex that no triangle uses, or whose faces have no area, has a sum near zero and
        // gets the up vector instead of a division by zero.
        n = length > 1e-12f ? n / length : Vec3::Up();
    }
    normals_ = std::move(normals);
    Touch(Array::Normals);
}

void Mesh::RecalculateBounds() {
    // `Vertices()` brings released arrays back. As no array changes, the source and the version
    // marks stay as they are.
    const std::vector<Vec3>& vertices = Vertices();
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    constexpr float inf = std::numeric_limits<float>::infinity();
    // The box starts inside out, so the first vertex sets both corners.
    Vec3 lo{inf, inf, inf}, hi{-inf, -inf, -inf};
    for (Vec3 v : vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

std::size_t Mesh::Size(Array array) const {
    // The vectors are empty while released, so the sizes noted by `ReleaseArrays` answer instead.
    if (released_)
        return releasedSizes_[static_cast<std::size_t>(array)];
    switch (array) {
        case Array::Vertices:
            return vertices_.size();
        case Array::Normals:
            return normals_.size();
        case Array::Colors:
            return colors_.size();
        case Array::Uvs:
            return uvs_.size();
        case Array::Triangles:
            return triangles_.size();
        case Array::Count:
            break;
    }
    return 0;
}

std::size_t Mesh::UploadBytes() const {
    return Size(Array::Vertices) * sizeof(Vec3) + Size(Array::Normals) * sizeof(Vec3) +
           Size(Array::Colors) * sizeof(Color) + Size(Array::Uvs) * sizeof(Vec2) +
           Size(Array::Triangles) * IndexBytes();
}

void Mesh::BeginWrite() {
    // `Restore` calls the source, so it must run before the source is dropped. Without a source,
    // `ReleaseArrays` leaves the changed data in memory.
    if (released_)
        Restore();
    // Once changed, the mesh is no longer what its source makes.
    source_ = nullptr;
}

void Mesh::ReleaseArrays() {
    if (released_ || dynamic_ || !source_)
        return;
    // The sizes are taken while `released_` is still false, so that `Size` counts the real
    // vectors.
    for (std::size_t i = 0; i < static_cast<std::size_t>(Array::Count); ++i)
        releasedSizes_[i] = Size(static_cast<Array>(i));
    // Swapped with empty ones: clear() would keep the memory.
    std::vector<Vec3>().swap(vertices_);
    std::vector<Vec3>().swap(normals_);
    std::vector<Color>().swap(colors_);
    std::vector<Vec2>().swap(uvs_);
    std::vector<std::uint32_t>().swap(triangles_);
    released_ = true;
}

void Mesh::Restore() const {
    // The source fills a separate mesh, so a failure leaves this one released and unchanged. The
    // version marks are not touched, so a backend has no reason to upload again.
    Mesh made;
    source_(made);
    const std::size_t sizes[] = {made.vertices_.size(), made.normals_.size(), made.colors_.size(),
                                 made.uvs_.size(), made.triangles_.size()};
    // The sizes are listed in the order of `Array`, matching how `releasedSizes_` was filled.
    if (!std::equal(std::begin(sizes), std::end(sizes), std::begin(releasedSizes_)))
        throw std::runtime_error(
            "the mesh '" + name +
            "' cannot be read again: its file has changed since it was loaded");
    vertices_ = std::move(made.vertices_);
    normals_ = std::move(made.normals_);
    colors_ = std::move(made.colors_);
    uvs_ = std::move(made.uvs_);
    triangles_ = std::move(made.triangles_);
    released_ = false;
}

}  // namespace crumple::platform
