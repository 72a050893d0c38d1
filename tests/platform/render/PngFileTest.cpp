/*
 * Writes textures with WritePng and reads them back through stb_image, a separate decoder, so an
 * error in the writer cannot be hidden by a matching one in a reader. The pictures are generated
 * from fixed seeds and every run compares the same bytes. A second test covers the failures, which
 * must arrive as RenderError.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdint>
#include <random>
#include <string>

#include "platform/render/PngFile.h"
#include "platform/render/RenderError.h"
#include "support/TempDir.h"

namespace crumple::testing {
namespace {

platform::Texture Picture(int width, int height, std::uint32_t seed) {
    platform::Texture picture;
    picture.width = width;
    picture.height = height;
    std::mt19937 random(seed);
    // Four bytes per pixel; widening the first factor keeps the whole product in size_t.
    picture.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (auto& byte : picture.rgba)
        byte = static_cast<std::uint8_t>(random());
    return picture;
}

TEST(PngFileTest, WhatIsWrittenReadsBackExactly) {
    TempDir dir;
    struct Case {
        const char* what;
        platform::Texture picture;
    } cases[] = {
        {"one pixel", Picture(1, 1, 1)},
        // Noise does not compress: its deflated rows span many chunks.
        {"noise larger than one chunk", Picture(300, 200, 2)},
        {"a flat picture",
         [] {
             platform::Texture flat = Picture(64, 48, 3);
             std::fill(flat.rgba.begin(), flat.rgba.end(), std::uint8_t{200});
             return flat;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case finds neither folder, so WritePng has to create both. Later cases
        // overwrite the same file.
        auto file = dir.Path() / "made" / "on demand" / "picture.png";
        platform::WritePng(c.picture, file);
        int width = 0, height = 0, channels = 0;
        // The final 4 makes stb_image deliver RGBA whatever the file holds, while channels still
        // reports the file's own count.
        stbi_uc* read = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
        ASSERT_NE(read, nullptr) << stbi_failure_reason();
        EXPECT_EQ(width, c.picture.width);
        EXPECT_EQ(height, c.picture.height);
        EXPECT_EQ(channels, 4);
        EXPECT_TRUE(std::equal(c.picture.rgba.begin(), c.picture.rgba.end(), read));
        stbi_image_free(read);
    }
}

TEST(PngFileTest, AFileThatCannotBeWrittenIsNamed) {
    TempDir dir;
    // A plain file takes the folder's name, so the folder cannot be created.
    dir.Write("taken", "a file where a folder should be");
    auto blocked = dir.Path() / "taken" / "picture.png";
    try {
        platform::WritePng(Picture(2, 2, 4), blocked);
        FAIL() << "no error";
    } catch (const platform::RenderError& e) {
        EXPECT_NE(std::string(e.what()).find(blocked.string()), std::string::npos) << e.what();
    }
    // A texture left as constructed has no picture to write and must be refused.
    platform::Texture empty;
    EXPECT_THROW(platform::WritePng(empty, dir.Path() / "empty.png"), platform::RenderError);
}

}  // namespace
}  // namespace crumple::testing
