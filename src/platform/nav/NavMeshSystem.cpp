/*
 * Keeps a scene supplied with a navigation mesh from the cheapest source that has one: the mesh it
 * already holds, the cache, the baked file, and last a full build. The hash of the gathered
 * triangles and settings decides whether the first three fit. Loading a scene or calling Rebuild
 * gathers the triangles and passes them to Build, which replaces the mesh, raises the version and
 * logs where the mesh came from.
 */
#include "platform/nav/NavMeshSystem.h"

#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/nav/NavMeshFile.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"

namespace crumple::platform {

NavMeshSystem::NavMeshSystem(Scene& scene, NavMeshBuildSettings settings, NavMeshCache* cache,
                             std::filesystem::path bakedFile)
    : scene_(scene),
      settings_(std::move(settings)),
      cache_(cache),
      bakedFile_(std::move(bakedFile)) {}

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
    std::uint64_t hash = NavMeshInputHash(triangles, settings_);
    // Also holds when the last build gave no mesh: the same input is neither tried nor warned
    // about again, and the version stays as it is.
    if (built_ && hash == builtHash_)
        return;
    std::string error;
    const char* origin = "kept from an earlier load";
    // Drops this system's share of the old mesh, so a raw pointer taken from Mesh() earlier may
    // dangle from here on.
    mesh_ = cache_ ? cache_->Find(hash, triangles) : nullptr;
    if (!mesh_) {
        origin = "baked";
        // A scene without triangles has nothing to match a baked file with, and skips LoadBaked's
        // log lines too.
        if (!triangles.empty())
            mesh_ = LoadBaked(hash);
        if (!mesh_) {
            origin = "built";
            mesh_ = NavMesh::Build(triangles, settings_, error);
        }
        // Only a mesh that exists is kept; a failed build leaves no entry in the cache.
        if (mesh_ && cache_)
            cache_->Keep(hash, triangles, mesh_);
    }
    built_ = true;
    builtHash_ = hash;
    // Raised even when no mesh came of it, so that agents also notice losing one.
    ++version_;
    if (!mesh_) {
        // A menu scene without geometry needs no mesh; geometry that builds none is a fault.
        LogLevel level = triangles.empty() ? LogLevel::Debug : LogLevel::Warning;
        scene_.GetLog().Write(level,
                              "Scene '" + scene_.Name() + "' has no navigation mesh: " + error);
        return;
    }
    scene_.GetLog().Write(LogLevel::Debug,
                          "Navigation mesh of scene '" + scene_.Name() +
                              "': " + std::to_string(mesh_->PolygonCount()) + " polygons from " +
                              std::to_string(triangles.size() / 3) + " triangles, " + origin);
}

std::shared_ptr<const NavMesh> NavMeshSystem::LoadBaked(std::uint64_t inputHash) const {
    if (bakedFile_.empty())
        return nullptr;
    Log& log = scene_.GetLog();
    std::error_code missing;
    // With an error code, exists returns false instead of throwing, so a path that cannot be
    // examined counts as missing.
    if (!std::filesystem::exists(bakedFile_, missing)) {
        log.Write(LogLevel::Debug, "Scene '" + scene_.Name() + "' has no baked navigation mesh (" +
                                       bakedFile_.string() + "); building it");
        return nullptr;
    }
    std::string error;
    std::optional<BakedNavMesh> baked = ReadNavMeshFile(bakedFile_, error);
    if (baked && baked->inputHash != inputHash) {
        log.Info(bakedFile_.string() +
                 " was baked from other geometry or build settings than "
                 "scene '" +
                 scene_.Name() + "' has now; building its mesh");
        return nullptr;
    }
    std::unique_ptr<NavMesh> mesh;
    // Skipped when reading failed, so `error` still holds the reader's reason for the log line
    // below.
    if (baked)
        mesh = NavMesh::FromTile(std::move(baked->tile), error);
    if (!mesh)
        log.Error(bakedFile_.string() + ": " + error + "; building the navigation mesh instead");
    return mesh;
}

std::vector<Vec3> NavMeshSystem::GatherWalkableTriangles() const {
    std::vector<Vec3> triangles;
    // The order of the colliders sets the order of the triangles and so the hash; a baked file
    // matches only if both runs list them alike.
    for (Collider* collider : scene_.FindObjectsOfType<Collider>()) {
        if (!collider->IsActiveAndEnabled() || collider->isTrigger ||
            collider->AttachedRigidbody() != nullptr ||
            !settings_.walkableLayers.Contains(collider->Object().Layer()))
            continue;
        collider->AppendWorldTriangles(triangles);
    }
    return triangles;
}

}  // namespace crumple::platform
