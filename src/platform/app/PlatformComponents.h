#pragma once

namespace crumple::platform {

class ComponentRegistry;
class NavMeshCache;
class Scene;

/// Makes the engine's own component types known to scene and template files.
void RegisterPlatformComponents(ComponentRegistry& registry);

/// Adds the engine's per-scene systems (physics world, navigation) to a new scene, before its
/// objects are built. Navigation meshes are shared through `navMeshes` when given.
void AddPlatformSystems(Scene& scene, NavMeshCache* navMeshes = nullptr);

}  // namespace crumple::platform
