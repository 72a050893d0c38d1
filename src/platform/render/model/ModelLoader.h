#pragma once

#include <filesystem>

#include "platform/render/model/ModelAsset.h"

namespace crumple::platform {

/// What becomes of a model's textures: decoded, or, for a run that never draws, only checked to
/// be images of a known size (their pixels left empty).
enum class TexturePixels { Decoded, Skipped };

/// Who reads a model file: the game's own glTF reader when the file is what the model generator
/// writes (and Assimp when it is not), or Assimp whatever the file.
enum class ModelReader { Own, Assimp };

/// Reads a glTF (or any format Assimp knows) into a model asset, with its textures decoded.
/// Throws DataError naming `file` and what is wrong: a missing or unreadable file, a mesh
/// whose triangles point outside its vertices, a texture that is missing or does not decode.
ModelPtr LoadModelFile(const std::filesystem::path& file,
                       TexturePixels pixels = TexturePixels::Decoded,
                       ModelReader reader = ModelReader::Own);

}  // namespace crumple::platform
