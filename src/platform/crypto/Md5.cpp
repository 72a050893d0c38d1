/*
 * Passes text to the byte-span digest as a view, without copying, and spells bytes as hex.
 */
#include "platform/crypto/Md5.h"

namespace crumple::platform {

Md5Bytes Md5Digest(std::string_view text) {
    return Md5Digest(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string ToLowerHex(std::span<const std::uint8_t> bytes) {
    static constexpr std::string_view Digits = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        // The high four bits come first, so 0x0a becomes "0a".
        hex.push_back(Digits[byte >> 4]);
        hex.push_back(Digits[byte & 0x0f]);
    }
    return hex;
}

}  // namespace crumple::platform
