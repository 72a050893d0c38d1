#pragma once

#include <filesystem>

#include "Draft.h"

namespace crumple::modelgen {

/// Writes `texture` as an RGBA PNG file, making its folder first; throws std::runtime_error
/// naming the file when it cannot.
void WritePng(const DraftTexture& texture, const std::filesystem::path& file);

}  // namespace crumple::modelgen
