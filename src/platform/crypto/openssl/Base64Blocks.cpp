/*
 * Forwards both block coders to OpenSSL's EVP functions and returns their int results unchanged,
 * negative decode failures included.
 */
#include "platform/crypto/Base64Blocks.h"

#include <openssl/evp.h>

namespace crumple::platform {

int EncodeBase64Block(unsigned char* letters, const std::uint8_t* bytes, int count) {
    return EVP_EncodeBlock(letters, bytes, count);
}

int DecodeBase64Block(std::uint8_t* bytes, const unsigned char* letters, int count) {
    return EVP_DecodeBlock(bytes, letters, count);
}

}  // namespace crumple::platform
