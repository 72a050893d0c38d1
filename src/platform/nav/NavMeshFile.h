#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Vec3.h"
#include "platform/nav/detail/RecastBuild.h"

namespace crumple::platform {

struct NavMeshBuildSettings;

/// A navigation mesh baked when the game is built, so that a fresh process loads the arena's mesh
/// instead of running Recast. The file is the Detour tile as Recast packed it, behind a header
/// with the hash of the exact input it was built from. Version 2 hashes with the standard FNV-1a
/// basis, so a version 1 file is refused as another version, not as damaged.
constexpr std::uint32_t NavMeshFileVersion = 2;

/// The hash of a build's input: the triangles, the build settings and the baked file's format,
/// so that a mesh is reused, or a baked one trusted, only for the very same input.
std::uint64_t NavMeshInputHash(const std::vector<Vec3>& triangles,
                               const NavMeshBuildSettings& settings);

/// The baked mesh file of a scene: scenes/<name>.navmesh beside the scene file.
std::filesystem::path BakedNavMeshFile(const std::filesystem::path& assetRoot,
                                       const std::string& sceneName);

/// What a baked file holds.
struct BakedNavMesh {
    std::uint64_t inputHash = 0;
    NavTileData tile;
};

/// Writes the tile built from the input of `inputHash`, replacing the file whole. Throws
/// std::runtime_error naming the file when it cannot be written.
void WriteNavMeshFile(const std::filesystem::path& file, std::uint64_t inputHash,
                      const NavTileData& tile);

/// Builds the mesh of this input and writes it to `file`; false with `error` set when nothing
/// drivable comes of it. Throws as WriteNavMeshFile does.
bool BakeNavMesh(const std::vector<Vec3>& triangles, const NavMeshBuildSettings& settings,
                 const std::filesystem::path& file, std::string& error);

/// Reads a baked file and checks that it is whole and a Detour tile this build reads. Returns
/// nothing, with `error` saying what is wrong (to follow the file's name and a colon), when it is
/// not.
std::optional<BakedNavMesh> ReadNavMeshFile(const std::filesystem::path& file, std::string& error);

}  // namespace crumple::platform
