#include "platform/crypto/Md5.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace crumple::platform {

Md5Bytes Md5Digest(std::span<const std::uint8_t> bytes) {
    // EVP_Digest runs the whole init/update/final sequence on a context of its own,
    // so there is nothing to clean up here on any path.
    static constexpr std::uint8_t NoBytes = 0;
    const void* data = bytes.empty() ? &NoBytes : static_cast<const void*>(bytes.data());
    Md5Bytes digest{};
    unsigned int length = 0;
    if (EVP_Digest(data, bytes.size(), digest.data(), &length, EVP_md5(), nullptr) != 1 ||
        length != digest.size()) {
        throw std::runtime_error("MD5 is not available from the crypto library");
    }
    return digest;
}

Md5Bytes Md5Digest(std::string_view text) {
    return Md5Digest(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string ToLowerHex(std::span<const std::uint8_t> bytes) {
    static constexpr std::string_view Digits = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        hex.push_back(Digits[byte >> 4]);
        hex.push_back(Digits[byte & 0x0f]);
    }
    return hex;
}

}  // namespace crumple::platform
