#pragma once

#include <cstdint>

namespace crumple::platform {

// The block coders behind Base64Encode and Base64Decode, with OpenSSL's EVP_EncodeBlock and
// EVP_DecodeBlock contract: encoding writes 4 letters per 3 bytes (the last group padded with
// '=') and a NUL after them, decoding writes 3 bytes per 4 letters (padding counted as zero
// bytes); both return the count written, or -1 for letters outside the alphabet.
int EncodeBase64Block(unsigned char* letters, const std::uint8_t* bytes, int count);
int DecodeBase64Block(std::uint8_t* bytes, const unsigned char* letters, int count);

}  // namespace crumple::platform
