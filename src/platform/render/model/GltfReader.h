#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include <assimp/scene.h>

namespace crumple::platform {

/// A glTF file's scene as Assimp's glTF 2 reader would make it, read directly. Each mesh's
/// triangles come as a list of corners beside it rather than as faces, of which a large model
/// has a hundred thousand, each its own allocation.
struct GltfScene {
    std::unique_ptr<aiScene> scene;
    std::vector<std::vector<std::uint32_t>> triangles;  ///< by mesh: three corners a triangle
};

/// Reads `file` when it is glTF of the kind the game's model generator writes: one root node,
/// node matrices, indexed triangles of float positions, normals, colours and texture
/// coordinates in buffer files beside it, and materials with a base colour, a base colour
/// texture, an emission, an alpha mode and the unlit extension. Null for anything else, or
/// anything wrong with it: Assimp then reads the file, or says what is wrong. Throws DataError
/// for a buffer file shorter than the file says, which Assimp would leak a stream over.
std::unique_ptr<GltfScene> ReadGltf(const std::filesystem::path& file);

}  // namespace crumple::platform
