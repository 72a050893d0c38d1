#pragma once

#include <filesystem>

#include "Draft.h"

namespace crumple::modelgen {

/// The game's logo: a red hatchback with a crumpled door over the name in yellow block letters
/// with a dark outline, on a transparent background; `width` × width / 2 pixels.
DraftTexture Logo(int width);

/// Writes `texture` as a PNG file; throws std::runtime_error naming the file when it cannot.
void WritePngFile(const DraftTexture& texture, const std::filesystem::path& file);

}  // namespace crumple::modelgen
