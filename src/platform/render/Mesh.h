#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"
#include "platform/render/Bounds.h"

namespace crumple::platform {

/// A range of the triangle list drawn with one material of the renderer (material i draws
/// sub-mesh i).
struct SubMesh {
    std::uint32_t indexStart = 0;  ///< first entry of `Triangles()`
    std::uint32_t indexCount = 0;  ///< a multiple of 3
};

/// Triangle mesh data kept on the CPU. Colours, normals and UVs are either empty or have one
/// entry per vertex. Every write bumps `Version()`, which is how a backend knows to upload the
/// mesh again: once in the frame after it changed, never otherwise; each array also has its own
/// mark, so that a dent sends the vertices and normals but not the unchanged triangles.
/// Front faces wind clockwise seen from outside, as RecalculateNormals reads them: the outward
/// normal of triangle (a, b, c) is (b − a) × (c − a) in our left-handed axes.
/// A mesh made from a file may let its arrays go while a backend holds the only copy it needs
/// (`ReleaseArrays`); reading an array then makes them all again from the file. That happens on
/// the thread that draws, so a released mesh is not read from two threads at once.
class Mesh {
public:
    std::string name;

    const std::vector<Vec3>& Vertices() const { return Kept().vertices_; }
    const std::vector<Vec3>& Normals() const { return Kept().normals_; }
    const std::vector<Color>& Colors() const { return Kept().colors_; }
    const std::vector<Vec2>& Uvs() const { return Kept().uvs_; }
    const std::vector<std::uint32_t>& Triangles() const { return Kept().triangles_; }
    /// Never empty once triangles are set: without explicit sub-meshes, one spans them all.
    const std::vector<SubMesh>& SubMeshes() const { return subMeshes_; }
    const Bounds& GetBounds() const { return bounds_; }
    std::size_t VertexCount() const { return Size(Array::Vertices); }

    void SetVertices(std::vector<Vec3>&& vertices);
    void SetVertices(const std::vector<Vec3>& vertices);
    void SetNormals(std::vector<Vec3>&& normals);
    void SetNormals(const std::vector<Vec3>& normals);
    void SetColors(std::vector<Color>&& colors);
    void SetColors(const std::vector<Color>& colors);
    void SetUvs(std::vector<Vec2> uvs);
    /// Replaces the triangles (three vertex indices each) and the sub-meshes; an empty
    /// `subMeshes` means one sub-mesh over all triangles. Throws std::invalid_argument for an
    /// index outside the vertices or a sub-mesh outside the list.
    void SetTriangles(std::vector<std::uint32_t> triangles, std::vector<SubMesh> subMeshes = {});

    /// Smooth normals from the triangles, weighted by triangle area.
    void RecalculateNormals();
    void RecalculateBounds();

    /// A hint that the mesh changes often (the backend keeps it in a dynamic buffer).
    void MarkDynamic() { dynamic_ = true; }
    bool IsDynamic() const { return dynamic_; }

    /// Changes with every write; a backend uploads when it differs from what it holds.
    std::uint64_t Version() const { return version_; }
    /// The marks of single arrays: which of them a backend must send again.
    enum class Array { Vertices, Normals, Colors, Uvs, Triangles, Count };
    std::uint64_t ArrayVersion(Array array) const {
        return arrayVersions_[static_cast<std::size_t>(array)];
    }
    /// Entries of one array, without making released arrays again.
    std::size_t Size(Array array) const;
    /// Bytes of one triangle index as sent to the GPU: 16 bits reach every vertex of a mesh of
    /// up to 65,536, which is every mesh of ours.
    std::size_t IndexBytes() const { return Size(Array::Vertices) <= 65536 ? 2 : 4; }
    /// Bytes a full upload of this mesh sends to the GPU.
    std::size_t UploadBytes() const;

    /// Fills a mesh's arrays again exactly as they were first made (by reading its file).
    using Source = std::function<void(Mesh&)>;
    /// Where the arrays can be made again; only a mesh with a source lets them go.
    void SetSource(Source source) { source_ = std::move(source); }
    /// Frees the arrays of a mesh that is only drawn, once a backend has its own copy of them:
    /// sizes, sub-meshes, bounds and versions stay. Does nothing for a mesh marked dynamic or
    /// one without a source.
    void ReleaseArrays();
    bool ArraysReleased() const { return released_; }

private:
    /// This mesh with its arrays in memory, made again from the source if they were let go.
    const Mesh& Kept() const {
        if (released_)
            Restore();
        return *this;
    }
    void Restore() const;
    /// Every write starts here: a released mesh is made whole first, and loses its source.
    void BeginWrite();
    void Touch(Array array) {
        ++version_;
        arrayVersions_[static_cast<std::size_t>(array)] = version_;
    }

    // Mutable only so that a read of a released mesh can make them again.
    mutable std::vector<Vec3> vertices_;
    mutable std::vector<Vec3> normals_;
    mutable std::vector<Color> colors_;
    mutable std::vector<Vec2> uvs_;
    mutable std::vector<std::uint32_t> triangles_;
    std::vector<SubMesh> subMeshes_;
    Bounds bounds_;
    bool dynamic_ = false;
    mutable bool released_ = false;
    std::size_t releasedSizes_[static_cast<std::size_t>(Array::Count)] = {};
    Source source_;
    std::uint64_t version_ = 1;
    std::uint64_t arrayVersions_[static_cast<std::size_t>(Array::Count)] = {1, 1, 1, 1, 1};
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace crumple::platform
