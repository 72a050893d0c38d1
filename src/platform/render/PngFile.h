#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/render/Texture.h"

namespace crumple::platform {

/// Writes an RGBA picture (rows from the top) as a PNG file, making its folder if needed.
/// Throws RenderError naming the file when it cannot be written.
void WritePng(const Texture& picture, const std::filesystem::path& file);

/// Decodes a PNG of 8-bit RGBA rows, not interlaced, as the game's generators write them, with
/// zlib: a third less time than stb_image takes over the arena's textures. False for any other
/// PNG, or a damaged one: stb_image decodes those, or says what is wrong.
bool DecodeRgbaPng(std::string_view file, int& width, int& height, std::vector<std::uint8_t>& rgba);

}  // namespace crumple::platform
