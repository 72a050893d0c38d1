/*
 * Checks how boolean arrays and single flags are kept in the preference store. An array is stored
 * as Base64 text holding a type byte of 2, a four-byte count with the lowest byte first, and the
 * flags packed eight to a byte from the lowest bit up. The tests pin those bytes, then feed the
 * reader absent, short, long and unreadable values, watching both the returned array and the log.
 * A single flag is a plain int.
 */
#include <gtest/gtest.h>

#include "garage/PrefsFlags.h"
#include "platform/core/Log.h"
#include "platform/crypto/Base64.h"
#include "platform/prefs/PrefsStore.h"

namespace crumple::garage {
namespace {

class PrefsFlagsTest : public ::testing::Test {
protected:
    // The default of three true flags differs from the empty array, so a test can tell a fallback
    // to the defaults from a refused value.
    std::vector<bool> Read(bool defaultValue = true, int defaultSize = 3) {
        return PrefsFlags::GetFlagArray(*prefs, log, "ColorSet4", defaultValue, defaultSize);
    }
    std::unique_ptr<platform::PrefsStore> prefs = platform::PrefsStore::InMemory();
    // The sink is shared with the log so that the tests can read what was logged. It has to be
    // declared before the log, because members are initialised in the order of their declaration.
    std::shared_ptr<platform::MemoryLogSink> lines = std::make_shared<platform::MemoryLogSink>();
    platform::Log log{lines};
};

TEST_F(PrefsFlagsTest, EncodesByteForByte) {
    struct Case {
        std::vector<bool> flags;
        std::string text;
    };
    // true, false, true sets bits 0 and 2, which is 5, the last byte of the first text. The second
    // case sets bits 0, 3 and 4: 1 + 8 + 16 = 25. Nine flags need a second byte that holds only
    // the ninth.
    const Case cases[] = {
        {{true, false, true}, "AgMAAAAF"},
        {{true, false, false, true, true}, "AgUAAAAZ"},
        {{false, true, true, true, true, true, true, true}, "AggAAAD+"},
        {{}, "AgAAAAA="},
        {std::vector<bool>(9, true), "AgkAAAD/AQ=="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrefsFlags::EncodeFlagArray(c.flags), c.text);
        ASSERT_TRUE(PrefsFlags::SetFlagArray(*prefs, "ColorSet4", c.flags));
        EXPECT_EQ(prefs->GetString("ColorSet4"), c.text);
        EXPECT_EQ(Read(), c.flags) << c.text;
    }
    auto bytes = platform::Base64Decode("AgMAAAAF");
    EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{2, 3, 0, 0, 0, 5}));
    // The empty array was among the cases, so a count of 0 is a valid value and not an error.
    EXPECT_TRUE(lines->lines.empty());
}

TEST_F(PrefsFlagsTest, AnAbsentKeyGivesTheDefaultFlags) {
    EXPECT_EQ(Read(true, 3), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Read(false, 0), std::vector<bool>{});
    EXPECT_FALSE(prefs->HasKey("ColorSet4"));
}

TEST_F(PrefsFlagsTest, TheStoredCountCutsOrExtendsTheBits) {
    // The count says 10 but one byte holds only 8 bits, so the last two flags read as false. With
    // a count of 2 the other six set bits are ignored.
    prefs->SetString("ColorSet4",
                     platform::Base64Encode(std::vector<std::uint8_t>{2, 10, 0, 0, 0, 0xFF}));
    EXPECT_EQ(Read(),
              (std::vector<bool>{true, true, true, true, true, true, true, true, false, false}));
    prefs->SetString("ColorSet4",
                     platform::Base64Encode(std::vector<std::uint8_t>{2, 2, 0, 0, 0, 0xFF}));
    EXPECT_EQ(Read(), (std::vector<bool>{true, true}));
    EXPECT_TRUE(lines->lines.empty());
}

TEST_F(PrefsFlagsTest, UnreadableValuesLogOneLineAndGiveAnEmptyArray) {
    using Bytes = std::vector<std::uint8_t>;
    const std::string corrupt = "Corrupt preference file for ColorSet4";
    const std::string wrongType = "ColorSet4 is not a boolean array";
    struct Case {
        const char* name;
        std::string stored;
        std::string line;
    };
    // A header takes five bytes, so four are too few. Empty text counts as corrupt, unlike an
    // absent key, which gives the defaults. The text with a line break would decode to a valid
    // array if the break were skipped, so the decoder must refuse it. Four 0xFF bytes are a count
    // of -1.
    const Case cases[] = {
        {"four bytes", platform::Base64Encode(Bytes{2, 1, 0, 0}), corrupt},
        {"empty text", "", corrupt},
        {"type code 0", platform::Base64Encode(Bytes{0, 1, 0, 0, 0, 1}), wrongType},
        {"type code 3", platform::Base64Encode(Bytes{3, 1, 0, 0, 0, 1}), wrongType},
        {"not Base64", "!!not base64!!", corrupt},
        {"line break inside", "AgMA\nAAAF", corrupt},
        {"negative count", platform::Base64Encode(Bytes{2, 0xFF, 0xFF, 0xFF, 0xFF, 1}), corrupt},
        {"a count of two billion", platform::Base64Encode(Bytes{2, 0, 0, 0, 0x7F, 1}), corrupt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the size check below counts the lines of one read.
        lines->lines.clear();
        prefs->SetString("ColorSet4", c.stored);
        EXPECT_TRUE(Read().empty());
        ASSERT_EQ(lines->lines.size(), 1u);
        EXPECT_EQ(lines->lines[0].text, c.line);
        EXPECT_EQ(lines->lines[0].level, platform::LogLevel::Error);
        EXPECT_EQ(prefs->GetString("ColorSet4"), c.stored);  // reading never rewrites it
    }
    lines->lines.clear();
    prefs->SetInt("ColorSet4", 5);  // an int where the text belongs
    EXPECT_TRUE(Read().empty());
    EXPECT_TRUE(lines->Contains(corrupt));
}

TEST_F(PrefsFlagsTest, ASingleFlagIsTrueOnlyForOne) {
    EXPECT_TRUE(PrefsFlags::GetFlag(*prefs, "Car3Open", true));
    // The default passed is true, so each false here comes from the stored number and not from a
    // fallback.
    for (auto [stored, expected] : {std::pair{1, true}, {0, false}, {2, false}, {-1, false}}) {
        prefs->SetInt("Car3Open", stored);
        EXPECT_EQ(PrefsFlags::GetFlag(*prefs, "Car3Open", true), expected) << stored;
    }
    PrefsFlags::SetFlag(*prefs, "Car3Open", true);
    EXPECT_EQ(prefs->GetInt("Car3Open"), 1);
    PrefsFlags::SetFlag(*prefs, "Car3Open", false);
    EXPECT_EQ(prefs->GetInt("Car3Open"), 0);
}

}  // namespace
}  // namespace crumple::garage
