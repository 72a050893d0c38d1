#pragma once

#include <filesystem>

#include "Draft.h"

namespace crumple::modelgen {

/// Writes a draft as glTF 2.0 (a .gltf with its .bin beside it) through Assimp's exporter, and
/// its textures as PNG files in the same folder. Throws std::runtime_error when a file cannot
/// be written.
void WriteGltf(const DraftModel& model, const std::filesystem::path& file);

}  // namespace crumple::modelgen
