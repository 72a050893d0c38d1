#include "platform/crypto/Md5.h"

#include <md5.h>

namespace crumple::platform {

Md5Bytes Md5Digest(std::span<const std::uint8_t> bytes) {
    static_assert(MD5_DIGEST_LENGTH == std::tuple_size_v<Md5Bytes>);
    // An empty span may hold a null pointer, which libmd would pass on to memcpy.
    static constexpr std::uint8_t NoBytes = 0;
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, bytes.empty() ? &NoBytes : bytes.data(), bytes.size());
    Md5Bytes digest{};
    MD5Final(digest.data(), &context);
    return digest;
}

}  // namespace crumple::platform
