/*
 * Keeps a dented mesh's vertex normals up to date without redoing the whole mesh each time. An
 * index from vertices to their triangles is built once; the normals hold pointers to it and to the
 * triangle list, so both must outlive their use. Moves are noted as they happen, and a refresh
 * then recomputes the moved vertices and those sharing a triangle with them. The first refresh
 * after a reset redoes every vertex.
 */
#include "combat/DentNormals.h"

namespace crumple::combat {

using platform::Vec3;

namespace {
// Separate bits: a vertex already noted as moved must still enter the redo list once.
constexpr std::uint8_t Moved = 1;
constexpr std::uint8_t Redone = 2;
}  // namespace

void VertexTriangles::Build(const std::vector<std::int32_t>& triangles, std::size_t vertexCount) {
    start_.assign(vertexCount + 1, 0);
    for (std::int32_t v : triangles)
        ++start_[static_cast<std::size_t>(v) + 1];
    // Running sums turn counts into offsets: triangles 0 1 2 and 0 2 3 give 0, 2, 3, 5, 6, so
    // vertex 2 owns entries 3 and 4.
    for (std::size_t i = 0; i < vertexCount; ++i)
        start_[i + 1] += start_[i];
    // One entry per corner, so that a triangle naming a vertex twice counts twice, as in the
    // full recompute.
    triangles_.assign(start_.back(), 0);
    std::vector<std::uint32_t> next(start_.begin(), start_.end() - 1);
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        for (std::size_t k = 0; k < 3; ++k)
            triangles_[next[static_cast<std::size_t>(triangles[t + k])]++] =
                static_cast<std::uint32_t>(t);
    }
}

void DentNormals::Reset(const std::vector<std::int32_t>& triangles, const VertexTriangles& corners,
                        std::size_t vertexCount) {
    triangles_ = &triangles;
    corners_ = &corners;
    normals_.assign(vertexCount, Vec3::Up());
    marked_.assign(vertexCount, 0);
    // Both lists hold each vertex at most once: grown here, a dent in a match allocates nothing.
    moved_.clear();
    moved_.reserve(vertexCount);
    changed_.clear();
    changed_.reserve(vertexCount);
    full_ = true;
}

void DentNormals::Clear() {
    triangles_ = nullptr;
    corners_ = nullptr;
    normals_.clear();
    moved_.clear();
    changed_.clear();
    marked_.clear();
    full_ = true;
}

// While a full refresh is due nothing is noted, since it covers every vertex anyway.
void DentNormals::MarkMoved(std::size_t vertex) {
    // Noted once however often it moves, so that a part whose normals are never refreshed
    // keeps a bounded list.
    if (!full_ && !(marked_[vertex] & Moved)) {
        marked_[vertex] |= Moved;
        moved_.push_back(static_cast<std::uint32_t>(vertex));
    }
}

void DentNormals::Refresh(const std::vector<Vec3>& vertices) {
    changed_.clear();
    if (full_) {
        for (std::uint32_t v = 0; v < normals_.size(); ++v)
            changed_.push_back(v);
    } else {
        for (std::uint32_t v : moved_) {
            for (const std::uint32_t* t = TrianglesBegin(v); t != TrianglesEnd(v); ++t) {
                for (std::size_t k = 0; k < 3; ++k) {
                    auto corner = static_cast<std::uint32_t>((*triangles_)[*t + k]);
                    if (!(marked_[corner] & Redone)) {
                        marked_[corner] |= Redone;
                        changed_.push_back(corner);
                    }
                }
            }
        }
        for (std::uint32_t v : changed_)
            marked_[v] = 0;
        // A moved vertex in no triangle never enters changed_, so its mark has to be cleared from
        // this list.
        for (std::uint32_t v : moved_)
            marked_[v] = 0;
    }
    for (std::uint32_t v : changed_)
        Recompute(v, vertices);
    moved_.clear();
    full_ = false;
}

void DentNormals::Recompute(std::uint32_t vertex, const std::vector<Vec3>& vertices) {
    const std::vector<std::int32_t>& tris = *triangles_;
    Vec3 sum = Vec3::Zero();
    for (const std::uint32_t* t = TrianglesBegin(vertex); t != TrianglesEnd(vertex); ++t) {
        const Vec3& a = vertices[static_cast<std::size_t>(tris[*t])];
        const Vec3& b = vertices[static_cast<std::size_t>(tris[*t + 1])];
        const Vec3& c = vertices[static_cast<std::size_t>(tris[*t + 2])];
        // The cross product's length is twice the triangle's area, so larger triangles weigh more.
        sum += Cross(b - a, c - a);
    }
    float length = sum.Length();
    normals_[vertex] = length > 1e-12f ? sum / length : Vec3::Up();
}

}  // namespace crumple::combat
