/*
 * Looks a mesh up by pointer and, on a miss, copies its arrays and works out a box and per-axis
 * factors from the vertices. The list holds shared pointers, so a returned reference stays valid
 * while the list grows.
 */
#include "combat/MeshCache.h"

#include <algorithm>

namespace crumple::combat {

std::vector<std::shared_ptr<MeshCache>> MeshCache::Cache;

MeshCache& MeshCache::GetMeshCache(const platform::MeshPtr& mesh) {
    for (const auto& entry : Cache) {
        if (entry->Mesh == mesh)
            return *entry;
    }
    auto cache = std::make_shared<MeshCache>();
    cache->Mesh = mesh;
    cache->Vertices = mesh->Vertices();
    cache->Colors = mesh->Colors();
    cache->Normals = mesh->Normals();
    cache->Triangles.assign(mesh->Triangles().begin(), mesh->Triangles().end());
    // The asset's own bounds may be stale; the rest box is taken from the vertices themselves.
    platform::Vec3 lo = cache->Vertices.empty() ? platform::Vec3::Zero() : cache->Vertices[0];
    platform::Vec3 hi = lo;
    for (platform::Vec3 v : cache->Vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    cache->Bounds = platform::Bounds::FromMinMax(lo, hi);
    platform::Vec3 size = cache->Bounds.Size();
    // The floor of 0.1 keeps the divisions below finite for a flat mesh: a box of 4 by 2 by 0
    // becomes 4, 2, 0.1 and gives the factors 1, 2 and 40.
    cache->MeshSize = {std::max(size.x, 0.1f), std::max(size.y, 0.1f), std::max(size.z, 0.1f)};
    float m = std::max({cache->MeshSize.x, cache->MeshSize.y, cache->MeshSize.z});
    cache->SizeFactor = {m / cache->MeshSize.x, m / cache->MeshSize.y, m / cache->MeshSize.z};
    Cache.push_back(cache);
    return *Cache.back();
}

}  // namespace crumple::combat
