/*
 * Keeps finished meshes in a small list, newest last, and compares both the input hash and the
 * whole triangle list before handing one out again.
 */
#include "platform/nav/NavMeshCache.h"

#include "platform/nav/NavMesh.h"

namespace crumple::platform {

std::shared_ptr<const NavMesh> NavMeshCache::Find(std::uint64_t inputHash,
                                                  const std::vector<Vec3>& triangles) const {
    for (const Entry& entry : entries_) {
        // The hash covers the build settings; the triangles are compared in full.
        if (entry.inputHash == inputHash && entry.triangles == triangles)
            return entry.mesh;
    }
    return nullptr;
}

void NavMeshCache::Keep(std::uint64_t inputHash, const std::vector<Vec3>& triangles,
                        std::shared_ptr<const NavMesh> mesh) {
    // A full list drops its front, the oldest entry. A hit in Find does not make an entry younger.
    if (entries_.size() >= Capacity)
        entries_.erase(entries_.begin());
    entries_.push_back({inputHash, triangles, std::move(mesh)});
}

}  // namespace crumple::platform
