#pragma once

#include <filesystem>

#include "platform/render/Texture.h"

namespace crumple::platform {

/// Writes an RGBA picture (rows from the top) as a PNG file, making its folder if needed.
/// Throws RenderError naming the file when it cannot be written.
void WritePng(const Texture& picture, const std::filesystem::path& file);

}  // namespace crumple::platform
