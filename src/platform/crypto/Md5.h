#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace crumple::platform {

using Md5Bytes = std::array<std::uint8_t, 16>;

// MD5 is here for checksums that outside formats fix, never for anything that must resist an
// attacker. Throws std::runtime_error if the crypto library cannot provide MD5 (e.g. a FIPS-only
// setup).
Md5Bytes Md5Digest(std::span<const std::uint8_t> bytes);

// The bytes of the text as given (callers hand over UTF-8); embedded NULs count.
Md5Bytes Md5Digest(std::string_view text);

// Two lowercase hex digits per byte, no separators.
std::string ToLowerHex(std::span<const std::uint8_t> bytes);

}  // namespace crumple::platform
