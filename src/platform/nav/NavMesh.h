#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Vec3.h"

namespace crumple::platform {

struct NavMeshBuildSettings;
struct NavTileData;

/// A planned route over the mesh.
struct NavPath {
    /// Where the route turns, in world space (m): first the start projected onto the mesh, last
    /// the end point.
    std::vector<Vec3> corners;
    /// The route ends at the destination; false when it stops at the nearest reachable point
    /// because the destination is off the mesh or cut off from the start.
    bool complete = false;
};

/// The drivable surface of a scene as convex polygons (Recast voxelizes the static geometry,
/// Detour answers the queries). Queries are cheap and must run on the game thread only.
class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// Builds from a triangle soup (three world vertices per triangle, any winding). Returns null
    /// with `error` set when the soup has nothing drivable or the build fails.
    static std::unique_ptr<NavMesh> Build(const std::vector<Vec3>& triangles,
                                          const NavMeshBuildSettings& settings, std::string& error);
    /// Takes a tile Recast packed, now or when the game was built (a baked file). Returns null
    /// with `error` set when Detour rejects it.
    static std::unique_ptr<NavMesh> FromTile(NavTileData&& tile, std::string& error);

    int PolygonCount() const;
    Vec3 BoundsMin() const;  ///< (m)
    Vec3 BoundsMax() const;  ///< (m)

    /// The nearest point of the mesh inside the box of `halfExtents` (m) around `point`.
    std::optional<Vec3> NearestPoint(Vec3 point, Vec3 halfExtents) const;
    /// The route from `from` (which must lie within `halfExtents` of the mesh, else no route) to
    /// `to`, or toward the nearest reachable point of the mesh when `to` is off it or cut off.
    std::optional<NavPath> FindPath(Vec3 from, Vec3 to, Vec3 halfExtents) const;
    /// The same route into `path`, reusing its storage (agents plan every step); false, with
    /// `path` left as it was, when `from` is off the mesh.
    bool FindPath(Vec3 from, Vec3 to, Vec3 halfExtents, NavPath& path) const;

private:
    struct Detour;
    explicit NavMesh(std::unique_ptr<Detour> detour);

    std::unique_ptr<Detour> detour_;
};

}  // namespace crumple::platform
