#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Vec3.h"

namespace crumple::combat {

/// The smooth normals of a dented part, kept up to date by recomputing only the vertices next
/// to those moved since the last refresh. Each vertex sums its triangles in the same order as
/// `Mesh::RecalculateNormals`, so the normals equal a full recompute bit for bit.
class DentNormals {
public:
    /// Starts over for a mesh with these triangles; the next refresh recomputes every vertex.
    /// `triangles` must outlive this object's use of them (they are the mesh cache's).
    void Reset(const std::vector<std::int32_t>& triangles, std::size_t vertexCount);
    /// Forgets the mesh.
    void Clear();
    void MarkMoved(std::size_t vertex);
    /// Brings the normals up to date with `vertices`; `Changed()` lists the vertices redone.
    void Refresh(const std::vector<platform::Vec3>& vertices);

    const std::vector<platform::Vec3>& Normals() const { return normals_; }
    const std::vector<std::uint32_t>& Changed() const { return changed_; }
    /// The triangles (as offsets into the triangle list) that use this vertex, in list order.
    const std::uint32_t* TrianglesBegin(std::uint32_t vertex) const {
        return cornerTriangles_.data() + cornerStart_[vertex];
    }
    const std::uint32_t* TrianglesEnd(std::uint32_t vertex) const {
        return cornerTriangles_.data() + cornerStart_[vertex + 1];
    }

private:
    void Recompute(std::uint32_t vertex, const std::vector<platform::Vec3>& vertices);

    const std::vector<std::int32_t>* triangles_ = nullptr;
    std::vector<std::uint32_t> cornerStart_;
    std::vector<std::uint32_t> cornerTriangles_;
    std::vector<platform::Vec3> normals_;
    std::vector<std::uint32_t> moved_;
    std::vector<std::uint32_t> changed_;
    std::vector<std::uint8_t> marked_;
    bool full_ = true;
};

}  // namespace crumple::combat
