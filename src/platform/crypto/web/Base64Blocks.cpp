/*
 * Converts between bytes and Base64 text with no state kept between calls. Both directions go
 * through a 24-bit group: three bytes are split into four 6-bit letters, or four letters are
 * joined back into three bytes. The decoding table is built from the encoding alphabet at compile
 * time, so the two cannot disagree.
 */
#include "platform/crypto/Base64Blocks.h"

#include <array>
#include <string_view>

namespace crumple::platform {

// The browser build has no OpenSSL (it would add megabytes), so the blocks are coded here.
namespace {

constexpr std::string_view Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> MakeValues() {
    std::array<int, 256> values{};
    values.fill(-1);
    for (std::size_t i = 0; i < Alphabet.size(); ++i)
        values[static_cast<unsigned char>(Alphabet[i])] = static_cast<int>(i);
    // Padding counts as zero bits, so it passes the decoder's check for negative values.
    values['='] = 0;
    return values;
}

constexpr std::array<int, 256> Values = MakeValues();

}  // namespace

int EncodeBase64Block(unsigned char* letters, const std::uint8_t* bytes, int count) {
    int written = 0;
    for (int i = 0; i < count; i += 3) {
        const int left = count - i;
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) |
                                    (left > 1 ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                                    (left > 2 ? std::uint32_t{bytes[i + 2]} : 0);
        letters[written++] = static_cast<unsigned char>(Alphabet[(group >> 18) & 63]);
        letters[written++] = static_cast<unsigned char>(Alphabet[(group >> 12) & 63]);
        letters[written++] =
            left > 1 ? static_cast<unsigned char>(Alphabet[(group >> 6) & 63]) : '=';
        letters[written++] = left > 2 ? static_cast<unsigned char>(Alphabet[group & 63]) : '=';
    }
    // The terminator is not in the returned count: one byte, 0x4D, gives "TQ==", returns 4 and
    // needs room for 5.
    letters[written] = '\0';
    return written;
}

int DecodeBase64Block(std::uint8_t* bytes, const unsigned char* letters, int count) {
    if (count % 4 != 0)
        return -1;
    int written = 0;
    for (int i = 0; i < count; i += 4) {
        std::uint32_t group = 0;
        for (int j = 0; j < 4; ++j) {
            const int value = Values[letters[i + j]];
            if (value < 0)
                return -1;
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        bytes[written++] = static_cast<std::uint8_t>(group >> 16);
        bytes[written++] = static_cast<std::uint8_t>(group >> 8);
        bytes[written++] = static_cast<std::uint8_t>(group);
    }
    // Padding is counted as well: "TQ==" returns 3, for 0x4D and two zero bytes, so the caller
    // must drop the extra ones.
    return written;
}

}  // namespace crumple::platform
