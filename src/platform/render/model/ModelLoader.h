#pragma once

#include <filesystem>

#include "platform/render/model/ModelAsset.h"

namespace crumple::platform {

/// Reads a glTF (or any format Assimp knows) into a model asset, with its textures decoded.
/// Throws DataError naming `file` and what is wrong: a missing or unreadable file, a mesh
/// whose triangles point outside its vertices, a texture that is missing or does not decode.
ModelPtr LoadModelFile(const std::filesystem::path& file);

}  // namespace crumple::platform
