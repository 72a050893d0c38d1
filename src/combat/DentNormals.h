#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Vec3.h"

namespace crumple::combat {

/// Which triangles use each vertex of a mesh (as offsets into its triangle list), in list
/// order. Depends on the triangles alone: made once per mesh asset and shared by every part
/// that dents a copy of it.
class VertexTriangles {
public:
    void Build(const std::vector<std::int32_t>& triangles, std::size_t vertexCount);
    const std::uint32_t* Begin(std::uint32_t vertex) const {
        return triangles_.data() + start_[vertex];
    }
    const std::uint32_t* End(std::uint32_t vertex) const {
        return triangles_.data() + start_[vertex + 1];
    }

private:
    std::vector<std::uint32_t> start_;
    std::vector<std::uint32_t> triangles_;
};

/// The smooth normals of a dented part, kept up to date by recomputing only the vertices next
/// to those moved since the last refresh. Each vertex sums its triangles in the same order as
/// `Mesh::RecalculateNormals`, so the normals equal a full recompute bit for bit.
class DentNormals {
public:
    /// Starts over for a mesh with these triangles, and which of them use each vertex; the next
    /// refresh recomputes every vertex. Both must outlive this object's use of them (they are
    /// the mesh cache's).
    void Reset(const std::vector<std::int32_t>& triangles, const VertexTriangles& corners,
               std::size_t vertexCount);
    /// Forgets the mesh.
    void Clear();
    void MarkMoved(std::size_t vertex);
    /// Brings the normals up to date with `vertices`; `Changed()` lists the vertices redone.
    void Refresh(const std::vector<platform::Vec3>& vertices);

    const std::vector<platform::Vec3>& Normals() const { return normals_; }
    const std::vector<std::uint32_t>& Changed() const { return changed_; }
    /// The triangles (as offsets into the triangle list) that use this vertex, in list order.
    const std::uint32_t* TrianglesBegin(std::uint32_t vertex) const {
        return corners_->Begin(vertex);
    }
    const std::uint32_t* TrianglesEnd(std::uint32_t vertex) const { return corners_->End(vertex); }

private:
    void Recompute(std::uint32_t vertex, const std::vector<platform::Vec3>& vertices);

    const std::vector<std::int32_t>* triangles_ = nullptr;
    const VertexTriangles* corners_ = nullptr;
    std::vector<platform::Vec3> normals_;
    std::vector<std::uint32_t> moved_;
    std::vector<std::uint32_t> changed_;
    std::vector<std::uint8_t> marked_;
    bool full_ = true;
};

}  // namespace crumple::combat
