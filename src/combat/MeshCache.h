#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "combat/DentNormals.h"
#include "platform/core/Color.h"
#include "platform/core/Vec3.h"
#include "platform/render/Bounds.h"
#include "platform/render/Mesh.h"

namespace crumple::combat {

/// The rest data of one mesh asset, shared by every part (of every car) that dents a copy of
/// that asset. Its box is known from the first part bound to the asset; its arrays are read at
/// the first dent of any of them (`LoadRest`): most assets of most matches are never dented.
class MeshCache {
public:
    /// Every cache made so far, for the whole run; never emptied.
    static std::vector<std::shared_ptr<MeshCache>> Cache;

    platform::MeshPtr Mesh;     ///< the asset the cache was made from (the lookup key)
    platform::Vec3 MeshSize;    ///< box size, each axis raised to at least 0.1
    platform::Vec3 SizeFactor;  ///< the largest axis of MeshSize over each axis
    platform::Bounds Bounds;

    // Empty until `LoadRest`.
    std::vector<platform::Vec3> Vertices;
    std::vector<platform::Color> Colors;  ///< may be empty
    std::vector<platform::Vec3> Normals;
    std::vector<std::int32_t> Triangles;
    VertexTriangles TrianglesOfVertex;  ///< which triangles use each vertex

    bool HasVertexColor() const { return !Colors.empty(); }
    /// Reads the rest arrays from the asset, once.
    void LoadRest();

    /// The cache of this asset, made on first use.
    static MeshCache& GetMeshCache(const platform::MeshPtr& mesh);

private:
    bool restLoaded_ = false;
};

}  // namespace crumple::combat
