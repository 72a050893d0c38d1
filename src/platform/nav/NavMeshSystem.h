#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/Vec3.h"
#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/scene/SceneSystem.h"

namespace crumple::platform {

class NavMesh;
class NavMeshCache;
class Scene;

/// The scene's navigation mesh. A loaded scene file gets its mesh built from its static walkable
/// geometry; scenes built in code call Rebuild() once their static colliders exist. Add it after
/// the physics world.
class NavMeshSystem : public SceneSystem {
public:
    /// Meshes come from `cache` when it holds one for the same input, and go into it; without a
    /// cache every build is fresh. The cache must outlive the system. A mesh not in the cache is
    /// read from `bakedFile` when that was baked from the very same input, and built otherwise.
    NavMeshSystem(Scene& scene, NavMeshBuildSettings settings, NavMeshCache* cache = nullptr,
                  std::filesystem::path bakedFile = {});
    ~NavMeshSystem() override;
    NavMeshSystem(const NavMeshSystem&) = delete;
    NavMeshSystem& operator=(const NavMeshSystem&) = delete;

    /// The scene's system, or null when the scene has none.
    static NavMeshSystem* Of(Scene& scene);

    /// Builds the mesh from the scene's static geometry.
    void OnSceneLoaded() override;
    /// Gathers the static walkable geometry again and rebuilds when it changed.
    void Rebuild();
    /// Replaces the mesh with one built from a triangle soup (three world vertices each); an
    /// empty or undrivable soup leaves the scene without a mesh (a warning is logged).
    void Build(const std::vector<Vec3>& triangles);
    /// The triangles of every enabled, non-trigger collider without a Rigidbody on a walkable
    /// layer of an active object.
    std::vector<Vec3> GatherWalkableTriangles() const;

    /// The current mesh, or null before a build or when nothing was drivable.
    const NavMesh* Mesh() const { return mesh_.get(); }
    /// Changes each time the mesh is replaced, so that agents know to plan again.
    std::uint64_t Version() const { return version_; }
    const NavMeshBuildSettings& Settings() const { return settings_; }

private:
    /// The mesh of the baked file, or null (with a log line saying why) to build it instead.
    std::shared_ptr<const NavMesh> LoadBaked(std::uint64_t inputHash) const;

    Scene& scene_;
    NavMeshBuildSettings settings_;
    NavMeshCache* cache_;
    std::filesystem::path bakedFile_;
    std::shared_ptr<const NavMesh> mesh_;
    std::uint64_t version_ = 0;
    std::uint64_t builtHash_ = 0;
    bool built_ = false;
};

}  // namespace crumple::platform
