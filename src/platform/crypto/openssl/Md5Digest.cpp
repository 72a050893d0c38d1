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

}  // namespace crumple::platform
