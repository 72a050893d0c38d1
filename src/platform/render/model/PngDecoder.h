#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace crumple::platform {

/// Decodes a PNG of 8-bit RGBA rows, not interlaced, as the game's generators write them, with
/// zlib: a third less time than stb_image takes over the arena's textures. False for any other
/// PNG, or a damaged one: stb_image decodes those, or says what is wrong.
bool DecodeRgbaPng(std::string_view file, int& width, int& height, std::vector<std::uint8_t>& rgba);

}  // namespace crumple::platform
