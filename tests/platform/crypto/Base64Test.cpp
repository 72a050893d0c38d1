#include "platform/crypto/Base64.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace crumple::platform {
namespace {

std::vector<std::uint8_t> BytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

struct Base64Case {
    std::string_view bytes;
    std::string_view text;
};

// RFC 4648, section 10.
constexpr Base64Case Rfc4648Vectors[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(Base64Test, MatchesTheRfc4648VectorsBothWays) {
    for (const Base64Case& c : Rfc4648Vectors) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(Base64Encode(BytesOf(c.bytes)), c.text);
        EXPECT_EQ(Base64Decode(c.text), BytesOf(c.bytes));
    }
}

// Decoding counts padding as missing bytes, not as trailing zeros, and keeps real zeros.
TEST(Base64Test, DecodesZeroBytesToTheirTrueLength) {
    EXPECT_EQ(Base64Decode("AA=="), std::vector<std::uint8_t>{0});
    EXPECT_EQ(Base64Decode("AAA="), std::vector<std::uint8_t>(2, 0));
    EXPECT_EQ(Base64Decode("AAAA"), std::vector<std::uint8_t>(3, 0));
    EXPECT_EQ(Base64Decode("QQ=="), BytesOf("A"));
}

TEST(Base64Test, RejectsAnythingButCanonicalPaddedText) {
    const std::string_view invalid[] = {
        "Z",
        "Zg",
        "Zg=",
        "Zm9vY",  // length not a multiple of 4
        "Zm9v\n",
        "Zm 9",
        " Zm9",
        "Zm9\t",
        "Zm9v\r\nYmFy",  // whitespace, line breaks
        "Zm-v",
        "Zm_v",
        "Zm.v",
        "Zm9\x80",
        "\xc3\x84"
        "Zm",                          // outside the alphabet
        std::string_view("Zm\0v", 4),  // NUL is not a letter either
        "Zg===",
        "A===",
        "====",
        "Zm9v====",  // too much padding
        "=Zm9",
        "Z=m9",
        "Zm=v",
        "Zg==Zg==",  // '=' before the end
        "QR==",
        "Zh==",
        "Zm9=",
        "AB==",  // unused bits not zero
    };
    for (std::string_view text : invalid) {
        SCOPED_TRACE(::testing::PrintToString(std::string(text)));
        EXPECT_EQ(Base64Decode(text), std::nullopt);
    }
}

void ExpectRoundTrip(const std::vector<std::uint8_t>& bytes) {
    const std::string text = Base64Encode(bytes);
    EXPECT_EQ(text.size(), (bytes.size() + 2) / 3 * 4);
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(Base64Decode(text), bytes);
}

TEST(Base64Test, RoundTripsEveryByteValueAndShortLengths) {
    std::vector<std::uint8_t> everyValue(256);
    for (std::size_t i = 0; i < everyValue.size(); ++i) {
        everyValue[i] = static_cast<std::uint8_t>(i);
    }
    ExpectRoundTrip(everyValue);
    // All zeros catch a decoder that trims zeros as if they were padding; all ones, lost high bits.
    for (std::size_t length = 0; length <= 10; ++length) {
        SCOPED_TRACE(length);
        ExpectRoundTrip(std::vector<std::uint8_t>(length, 0x00));
        ExpectRoundTrip(std::vector<std::uint8_t>(length, 0xff));
        ExpectRoundTrip(std::vector<std::uint8_t>(
            everyValue.end() - static_cast<std::ptrdiff_t>(length), everyValue.end()));
    }
}

}  // namespace
}  // namespace crumple::platform
