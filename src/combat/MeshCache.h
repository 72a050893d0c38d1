#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vec3.h"
#include "platform/render/Bounds.h"
#include "platform/render/Mesh.h"

namespace crumple::combat {

/// The rest data of one mesh asset, read once and shared by every part (of every car) that
/// dents a copy of that asset.
class MeshCache {
public:
    /// Every cache made so far, for the whole run; never emptied.
    static std::vector<std::shared_ptr<MeshCache>> Cache;

    platform::MeshPtr Mesh;  ///< the asset the cache was made from (the lookup key)
    std::vector<platform::Vec3> Vertices;
    std::vector<platform::Color> Colors;  ///< may be empty
    platform::Vec3 MeshSize;              ///< box size, each axis raised to at least 0.1
    platform::Vec3 SizeFactor;            ///< the largest axis of MeshSize over each axis
    platform::Bounds Bounds;
    std::vector<platform::Vec3> Normals;
    std::vector<std::int32_t> Triangles;

    bool HasVertexColor() const { return !Colors.empty(); }

    /// The cache of this asset, made on first use.
    static MeshCache& GetMeshCache(const platform::MeshPtr& mesh);
};

}  // namespace crumple::combat
