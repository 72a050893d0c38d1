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
    if (mesh->ArraysReleased()) {
        // A mesh lets its arrays go only while it is exactly what its file made, bounds
        // included: reading the vertices for them would only keep the arrays in memory again.
        cache->Bounds = mesh->GetBounds();
    } else {
        // The asset's own bounds may be stale; the rest box is taken from the vertices themselves.
        const std::vector<platform::Vec3>& vertices = mesh->Vertices();
        platform::Vec3 lo = vertices.empty() ? platform::Vec3::Zero() : vertices[0];
        platform::Vec3 hi = lo;
        for (platform::Vec3 v : vertices) {
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        }
        cache->Bounds = platform::Bounds::FromMinMax(lo, hi);
    }
    platform::Vec3 size = cache->Bounds.Size();
    cache->MeshSize = {std::max(size.x, 0.1f), std::max(size.y, 0.1f), std::max(size.z, 0.1f)};
    float m = std::max({cache->MeshSize.x, cache->MeshSize.y, cache->MeshSize.z});
    cache->SizeFactor = {m / cache->MeshSize.x, m / cache->MeshSize.y, m / cache->MeshSize.z};
    Cache.push_back(cache);
    return *Cache.back();
}

void MeshCache::LoadRest() {
    if (restLoaded_)
        return;
    restLoaded_ = true;
    // A mesh that let its arrays go is read through a copy, which forgets them again when done:
    // the asset itself stays as light as the renderer left it.
    platform::Mesh copy;
    const platform::Mesh* source = Mesh.get();
    if (Mesh->ArraysReleased()) {
        copy = *Mesh;
        source = &copy;
    }
    Vertices = source->Vertices();
    Colors = source->Colors();
    Normals = source->Normals();
    Triangles.assign(source->Triangles().begin(), source->Triangles().end());
    TrianglesOfVertex.Build(Triangles, Vertices.size());
}

}  // namespace crumple::combat
