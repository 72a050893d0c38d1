/*
 * Holds DecodeRgbaPng to stb_image, byte for byte, on each PNG in the assets folder. TinyPng then
 * builds small pictures in memory, so that the second test can vary one property at a time. That
 * test checks one picture that must decode, and a row of others for which the decoder must return
 * false.
 */
#include <gtest/gtest.h>
#include <stb_image.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/PngFile.h"

namespace crumple::platform {
namespace {

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PngDecoderTest, EveryShippedPictureDecodesAsStbImageDecodesIt) {
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(CRUMPLE_ASSET_DIR)) {
        if (entry.path().extension() != ".png")
            continue;
        SCOPED_TRACE(entry.path().string());
        ++pictures;
        std::string file = ReadFile(entry.path());
        int width = 0, height = 0, channels = 0;
        std::vector<std::uint8_t> rgba;
        ASSERT_TRUE(DecodeRgbaPng(file, width, height, rgba));
        // The final 4 asks for RGBA whatever the file holds, the same layout that DecodeRgbaPng
        // fills.
        stbi_uc* expected =
            stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(file.data()),
                                  static_cast<int>(file.size()), &width, &height, &channels, 4);
        ASSERT_NE(expected, nullptr);
        // By now stb_image has overwritten width and height, so the decoder's byte count is
        // measured against stb_image's picture. This has to hold before memcmp reads rgba.size()
        // bytes from both.
        ASSERT_EQ(rgba.size(), static_cast<std::size_t>(width) * height * 4);
        EXPECT_EQ(std::memcmp(rgba.data(), expected, rgba.size()), 0);
        stbi_image_free(expected);
    }
    EXPECT_GT(pictures, 0);
}

/// A 2 × 2 PNG of two IDAT chunks: its header's depth, colour type and interlacing, and each row's
/// filter byte.
std::string TinyPng(int depth, int colorType, int interlace, int filter) {
    // The length counts the data alone, while the CRC covers type and data; both are written with
    // the highest byte first. The 13-byte header thus starts with 0, 0, 0, 13.
    auto chunk = [](const std::string& type, const std::string& data) {
        std::string out;
        for (int shift : {24, 16, 8, 0})
            out += static_cast<char>((data.size() >> shift) & 0xFF);
        std::string body = type + data;
        out += body;
        auto crc =
            crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
        for (int shift : {24, 16, 8, 0})
            out += static_cast<char>((crc >> shift) & 0xFF);
        return out;
    };
    // Width and height take four bytes each, then come depth, colour type, compression method,
    // filter method and interlacing.
    std::string header = {0,
                          0,
                          0,
                          2,
                          0,
                          0,
                          0,
                          2,
                          static_cast<char>(depth),
                          static_cast<char>(colorType),
                          0,
                          0,
                          static_cast<char>(interlace)};
    // Each row is its filter byte and two pixels of four channels: 1 + 8 bytes at depth 8, 1 + 16
    // at depth 16.
    std::string rows;
    for (int y = 0; y < 2; ++y)
        rows += static_cast<char>(filter) + std::string(2 * 4 * (depth / 8), '\x40');
    // compressBound gives room for the worst case, and compress then sets size to the length
    // really used.
    std::vector<Bytef> packed(compressBound(static_cast<uLong>(rows.size())));
    uLongf size = static_cast<uLongf>(packed.size());
    compress(packed.data(), &size, reinterpret_cast<const Bytef*>(rows.data()),
             static_cast<uLong>(rows.size()));
    // In two chunks, split inside the zlib header, as a writer may.
    std::string deflated(packed.begin(), packed.begin() + static_cast<long>(size));
    return std::string("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", header) +
           chunk("IDAT", deflated.substr(0, 1)) + chunk("IDAT", deflated.substr(1)) +
           chunk("IEND", "");
}

TEST(PngDecoderTest, PicturesOfOtherKindsOrDamagedAreLeftToStbImage) {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(DecodeRgbaPng(TinyPng(8, 6, 0, 2), width, height, rgba)) << "the fixture decodes";
    // Filter 2 adds the row above. The first row has none and stays 0x40; the second becomes 0x40
    // + 0x40 = 0x80.
    std::vector<std::uint8_t> expected(16, 0x40);
    std::fill(expected.begin() + 8, expected.end(), 0x80);
    EXPECT_EQ(rgba, expected) << "each row added to the one above";
    const std::string good = TinyPng(8, 6, 0, 0);
    struct Case {
        const char* what;
        std::string file;
    };
    // The first four differ from the good picture in one argument each; filter types end at 4, so
    // 5 is unknown. Cutting 20 bytes removes the 12-byte IEND chunk, the CRC of the last IDAT and
    // the final 4 bytes of its data.
    const Case cases[] = {
        {"RGB", TinyPng(8, 2, 0, 0)},
        {"16-bit", TinyPng(16, 6, 0, 0)},
        {"interlaced", TinyPng(8, 6, 1, 0)},
        {"an unknown filter", TinyPng(8, 6, 0, 5)},
        {"cut short", good.substr(0, good.size() - 20)},
        {"not a picture", "this is not a picture"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(DecodeRgbaPng(c.file, width, height, rgba)) << c.what;
}

}  // namespace
}  // namespace crumple::platform
