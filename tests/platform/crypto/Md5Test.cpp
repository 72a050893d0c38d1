/*
 * Checks MD5 digests and their hex form against known values. Each digest is turned into text with
 * ToLowerHex before it is compared, so a fault in the hex step would show up in the digest tests
 * too; the last test checks that step alone.
 */
#include "platform/crypto/Md5.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string_view>

namespace crumple::platform {
namespace {

struct Md5Case {
    std::string_view text;
    std::string_view hex;
};

// The test suite of RFC 1321, appendix A.5.
constexpr Md5Case Rfc1321Suite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5Test, MatchesTheRfc1321Suite) {
    for (const Md5Case& c : Rfc1321Suite) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ToLowerHex(Md5Digest(c.text)), c.hex);
        // The same characters as raw bytes, to show that the text and byte overloads agree.
        const std::span<const std::uint8_t> bytes(
            reinterpret_cast<const std::uint8_t*>(c.text.data()), c.text.size());
        EXPECT_EQ(ToLowerHex(Md5Digest(bytes)), c.hex);
    }
}

TEST(Md5Test, TextCountsEveryByteIncludingNul) {
    // The length is given because the view would otherwise end at the NUL and hold only "a".
    constexpr std::string_view WithNul("a\0b", 3);
    EXPECT_EQ(ToLowerHex(Md5Digest(WithNul)), "70350f6027bce3713f6b76473084309b");
}

TEST(Md5Test, HexKeepsLeadingZerosAndUsesLowercase) {
    // 0x00 and 0x0f would lose digits without padding; five bytes must always give ten.
    constexpr std::array<std::uint8_t, 5> Bytes{0x00, 0x0f, 0xa0, 0xff, 0x5c};
    EXPECT_EQ(ToLowerHex(Bytes), "000fa0ff5c");
    EXPECT_EQ(ToLowerHex({}), "");
}

}  // namespace
}  // namespace crumple::platform
