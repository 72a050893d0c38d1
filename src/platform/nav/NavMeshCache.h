#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Vec3.h"

namespace crumple::platform {

class NavMesh;

/// Navigation meshes kept across scene loads: a batch of matches in one arena builds its mesh
/// once. A mesh is found again only for the very same triangles and build settings.
class NavMeshCache {
public:
    /// The mesh built before from this input, or null.
    std::shared_ptr<const NavMesh> Find(std::uint64_t inputHash,
                                        const std::vector<Vec3>& triangles) const;
    /// Remembers a mesh built from this input; the oldest one goes when the cache is full.
    void Keep(std::uint64_t inputHash, const std::vector<Vec3>& triangles,
              std::shared_ptr<const NavMesh> mesh);

private:
    static constexpr std::size_t Capacity = 4;  ///< arenas a session goes back and forth between

    struct Entry {
        std::uint64_t inputHash;
        std::vector<Vec3> triangles;
        std::shared_ptr<const NavMesh> mesh;
    };
    std::vector<Entry> entries_;
};

}  // namespace crumple::platform
