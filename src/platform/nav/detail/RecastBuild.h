#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Vec3.h"

namespace crumple::platform {

struct NavMeshBuildSettings;

/// Detour tile data made by Recast, freed with Detour's allocator unless handed to a dtNavMesh.
struct NavTileData {
    struct Free {
        void operator()(unsigned char* data) const;
    };
    std::unique_ptr<unsigned char, Free> bytes;
    int size = 0;
    int polygonCount = 0;
};

/// Runs the Recast pipeline on a triangle soup (three world vertices per triangle, wound
/// counter-clockwise seen from above for floors) and packs the result as one Detour tile. Returns
/// empty data with `error` set when the soup has no drivable surface or Recast fails.
NavTileData BuildNavTile(const std::vector<Vec3>& triangles, const NavMeshBuildSettings& settings,
                         std::string& error);

}  // namespace crumple::platform
