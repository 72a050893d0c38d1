#include "platform/ui/imgui/FontFileCheck.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace crumple::testing {
namespace {

using Bytes = std::vector<unsigned char>;

Bytes ShippedFont() {
    std::ifstream in(std::filesystem::path(CRUMPLE_ASSET_DIR) / "fonts/DejaVuSans.ttf",
                     std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

/// The good font with the tag of one table in its directory replaced.
Bytes Renamed(Bytes font, const char* from, const char* to) {
    int tables = font[4] << 8 | font[5];
    for (int i = 0; i < tables; ++i) {
        unsigned char* tag = &font[12 + 16 * i];
        if (std::memcmp(tag, from, 4) == 0)
            std::memcpy(tag, to, 4);
    }
    return font;
}

std::uint32_t Big(const Bytes& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | b[at + static_cast<std::size_t>(i)];
    return v;
}

/// Calls `edit(font, map)` with the offset of each character map of this platform and encoding.
template <class Edit>
Bytes EditCharacterMap(Bytes font, std::uint32_t platformId, std::uint32_t encoding, Edit edit) {
    int tables = static_cast<int>(Big(font, 4, 2));
    for (int i = 0; i < tables; ++i) {
        std::size_t record = 12 + 16 * static_cast<std::size_t>(i);
        if (std::memcmp(&font[record], "cmap", 4) != 0)
            continue;
        std::size_t cmap = Big(font, record + 8, 4);
        for (std::size_t m = 0; m < Big(font, cmap + 2, 2); ++m) {
            std::size_t entry = cmap + 4 + 8 * m;
            if (Big(font, entry, 2) == platformId && Big(font, entry + 2, 2) == encoding)
                edit(font, entry, cmap + Big(font, entry + 4, 4));
        }
    }
    return font;
}

/// The good font read through its segment map: its full Unicode map, which stb would take
/// instead, is made a map of another encoding.
Bytes SegmentMapChosen(Bytes font) {
    return EditCharacterMap(std::move(font), 3, 10,
                            [](Bytes& f, std::size_t entry, std::size_t) { f[entry + 3] = 2; });
}

/// The same with the segment map's search range made too wide.
Bytes WithRunawaySearch(Bytes font) {
    return EditCharacterMap(SegmentMapChosen(std::move(font)), 3, 1,
                            [](Bytes& f, std::size_t, std::size_t map) { f[map + 8] ^= 0x40; });
}

Bytes Garbage(std::size_t size) {
    std::mt19937 random(7);
    Bytes bytes(size);
    for (auto& b : bytes)
        b = static_cast<unsigned char>(random());
    return bytes;
}

TEST(FontFileCheckTest, RefusesWhatStbWouldReadOutOfBoundsAndPassesTheShippedFace) {
    const Bytes good = ShippedFont();
    ASSERT_GT(good.size(), 100000u);
    // A collection's header whose first font lies far past the end of the file.
    Bytes collection = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 1, 0x10, 0, 0, 0};
    collection.resize(64);
    struct Case {
        const char* what;
        Bytes bytes;
        const char* fault;  ///< a part of the expected fault; empty for a usable font
    } cases[] = {
        {"empty", {}, "the file is empty"},
        {"a few bytes", {0, 1, 0, 0, 0, 9}, "too short for a font (6 bytes)"},
        {"garbage", Garbage(4096), "not a TrueType font"},
        {"cut inside the table directory", Bytes(good.begin(), good.begin() + 40),
         "the table directory runs past the end"},
        {"cut in half", Bytes(good.begin(), good.begin() + good.size() / 2),
         "runs past the end of the file"},
        {"one byte short", Bytes(good.begin(), good.end() - 1), "runs past the end of the file"},
        {"a collection pointing past its end", collection, "the table directory runs past the end"},
        {"without a character map", Renamed(good, "cmap", "xxxx"), "has no table 'cmap'"},
        {"without glyph outlines", Renamed(good, "glyf", "xxxx"), "has no table 'glyf'"},
        {"a character map whose search runs off it", WithRunawaySearch(good),
         "search fields do not match its segments"},
        {"the shipped face read through its segment map", SegmentMapChosen(good), ""},
        {"the shipped face", good, ""},
    };
    for (const Case& c : cases) {
        std::string fault = platform::TrueTypeFault(c.bytes);
        if (*c.fault)
            EXPECT_NE(fault.find(c.fault), std::string::npos) << c.what << ": " << fault;
        else
            EXPECT_EQ(fault, "") << c.what;
    }
}

TEST(FontFileCheckTest, EveryCutOfTheFaceIsRefused) {
    // Cuts close together near the start, where the directory and the small tables lie, then
    // ever further apart; under the address sanitizer this also shows the check reads in bounds.
    const Bytes good = ShippedFont();
    int cuts = 0;
    for (std::size_t n = 0; n < good.size(); n += 1 + n / 16, ++cuts) {
        Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        cut.shrink_to_fit();
        EXPECT_NE(platform::TrueTypeFault(cut), "") << "cut to " << n << " bytes";
    }
    EXPECT_GT(cuts, 100);
}

TEST(FontFileCheckTest, ReadingNamesWhatIsInTheFontsPlace) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "folder.ttf");
    ASSERT_EQ(::mkfifo((dir.Path() / "fifo.ttf").c_str(), 0600), 0);
    dir.Write("empty.ttf", "");
    std::filesystem::copy_file(std::filesystem::path(CRUMPLE_ASSET_DIR) / "fonts/DejaVuSans.ttf",
                               dir.Path() / "good.ttf");
    struct Case {
        const char* file;
        const char* fault;
    } cases[] = {
        {"missing.ttf", "the file is missing"},   {"folder.ttf", "it is not a regular file"},
        {"fifo.ttf", "it is not a regular file"},  // must not block on opening it
        {"empty.ttf", "the file is empty"},       {"good.ttf", ""},
    };
    for (const Case& c : cases) {
        platform::FontFileBytes read = platform::ReadFontFile(dir.Path() / c.file);
        EXPECT_EQ(read.fault, c.fault) << c.file;
        EXPECT_EQ(read.bytes.empty(), *c.fault != 0) << c.file << ": bytes only for a usable font";
    }
}

}  // namespace
}  // namespace crumple::testing
