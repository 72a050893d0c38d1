#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace crumple::platform {

// Standard alphabet (A-Z a-z 0-9 + /), "=" padding, one unbroken line.
std::string Base64Encode(std::span<const std::uint8_t> bytes);

// Accepts only the exact text Base64Encode would produce for some bytes: no whitespace or line
// breaks, no URL-safe letters, padding only at the end and only as much as the length needs,
// and zero bits in the unused part of the last letter. So every byte string has exactly one
// accepted spelling, and anything else is nullopt. Empty text is the empty byte string.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

}  // namespace crumple::platform
