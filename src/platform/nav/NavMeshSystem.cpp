/*
 * Turns a scene's static colliders into its navigation mesh. Loading the scene or calling Rebuild
 * gathers the triangles and passes them to Build, which hashes them with the settings and stops if
 * the last build had the same hash. Otherwise the mesh comes from the cache, or is built fresh and
 * stored there, and the version goes up.
 */
#include "platform/nav/NavMeshSystem.h"

#include <cstring>
#include <string>

#include "platform/core/Log.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"

namespace crumple::platform {

namespace {

constexpr std::uint64_t FnvOffset = 1469598103934665603ull;
constexpr std::uint64_t FnvPrime = 1099511628211ull;

void HashBytes(std::uint64_t& hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= FnvPrime;
    }
}

/// Identifies a build's input, so that an unchanged scene is not built twice.
std::uint64_t HashInput(const std::vector<Vec3>& triangles, const NavMeshBuildSettings& s) {
    std::uint64_t hash = FnvOffset;
    for (Vec3 v : triangles) {
        // Copied into a plain array so that only the three coordinates reach the hash, whatever
        // the layout of Vec3.
        float xyz[3] = {v.x, v.y, v.z};
        HashBytes(hash, xyz, sizeof xyz);
    }
    // walkableLayers is left out because it only decides which colliders are gathered, so its
    // effect is already in the triangles. A new setting that affects the build must join this
    // list, or changing it would look like unchanged input.
    const float numbers[] = {s.cellSize,      s.cellHeight,           s.agentRadius,
                             s.agentHeight,   s.agentMaxClimb,        s.agentMaxSlope,
                             s.minRegionArea, s.mergeRegionArea,      s.edgeMaxLength,
                             s.edgeMaxError,  s.detailSampleDistance, s.detailSampleMaxError};
    HashBytes(hash, numbers, sizeof numbers);
    return hash;
}

}  // namespace

NavMeshSystem::NavMeshSystem(Scene& scene, NavMeshBuildSettings settings, NavMeshCache* cache)
    : scene_(scene), settings_(std::move(settings)), cache_(cache) {}

NavMeshSystem::~NavMeshSystem() = default;

NavMeshSystem* NavMeshSystem::Of(Scene& scene) {
    return scene.GetSystem<NavMeshSystem>();
}

void NavMeshSystem::OnSceneLoaded() {
    Rebuild();
}

void NavMeshSystem::Rebuild() {
    Build(GatherWalkableTriangles());
}

void NavMeshSystem::Build(const std::vector<Vec3>& triangles) {
    std::uint64_t hash = HashInput(triangles, settings_);
    // Returning here leaves version_ alone, so agents need not plan again when nothing changed.
    if (built_ && hash == builtHash_)
        return;
    std::string error;
    mesh_ = cache_ ? cache_->Find(hash, triangles) : nullptr;
    if (!mesh_) {
        mesh_ = NavMesh::Build(triangles, settings_, error);
        if (mesh_ && cache_)
            cache_->Keep(hash, triangles, mesh_);
    }
    // Set even when no mesh came out, so that the same failing geometry is not tried again on the
    // next Rebuild.
    built_ = true;
    builtHash_ = hash;
    ++version_;
    if (!mesh_) {
        // A menu scene without geometry needs no mesh; geometry that builds none is a fault.
        LogLevel level = triangles.empty() ? LogLevel::Debug : LogLevel::Warning;
        scene_.GetLog().Write(level,
                              "Scene '" + scene_.Name() + "' has no navigation mesh: " + error);
        return;
    }
    scene_.GetLog().Write(LogLevel::Debug, "Navigation mesh of scene '" + scene_.Name() +
                                               "': " + std::to_string(mesh_->PolygonCount()) +
                                               " polygons from " +
                                               std::to_string(triangles.size() / 3) + " triangles");
}

std::vector<Vec3> NavMeshSystem::GatherWalkableTriangles() const {
    std::vector<Vec3> triangles;
    for (Collider* collider : scene_.FindObjectsOfType<Collider>()) {
        // A collider under a Rigidbody can move with its body, and the mesh would still show it in
        // its old place.
        if (!collider->IsActiveAndEnabled() || collider->isTrigger ||
            collider->AttachedRigidbody() != nullptr ||
            !settings_.walkableLayers.Contains(collider->Object().Layer()))
            continue;
        collider->AppendWorldTriangles(triangles);
    }
    return triangles;
}

}  // namespace crumple::platform
