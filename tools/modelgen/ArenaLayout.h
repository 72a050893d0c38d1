#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Draft.h"

namespace crumple::modelgen {

/// The arena's box colliders as the scene places them, so the visual model sits exactly on
/// the physics: floor, outer walls, obstacles and ramps.
struct ArenaLayout {
    struct Block {
        std::string name;  ///< the collider object's name ("WallNorth", "RampEast", ...)
        Vec3 position;     ///< centre of the box in the arena's space (m)
        Quat rotation;
        Vec3 size;  ///< full extents (m)
    };
    std::vector<Block> blocks;

    /// The block named `name`; throws std::runtime_error when the scene has none.
    const Block& Find(const std::string& name) const;
    /// Blocks whose name starts with `prefix` ("Wall", "Ramp", "Block").
    std::vector<const Block*> Starting(const std::string& prefix) const;

    /// Reads the "Arena" object of scenes/Arena.json; throws std::runtime_error naming the file
    /// and what is missing.
    static ArenaLayout Read(const std::filesystem::path& assetRoot);
};

}  // namespace crumple::modelgen
