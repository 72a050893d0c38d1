/*
 * Writes a sample replay, reads it back and checks that damaged or unsuitable replays are refused
 * with a reason. A replay text is one JSON header line followed by the recorded frames. Reading
 * and fitting are separate steps: parsing finds damage, and CheckReplayFits then compares the
 * recorded version and assets with those of the running game.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/app/replay/ReplayFile.h"

namespace crumple::platform {
namespace {

Replay Sample() {
    Replay replay;
    replay.header.version = "0.1.0";
    replay.header.assets = "abc";
    replay.header.scene = "Arena";
    // The largest 64-bit unsigned value, which a detour through a double could not keep exactly.
    replay.header.seed = 18446744073709551615ull;
    replay.header.sceneStream = 3;
    // Has 17 significant digits, enough to identify a double, so the exact comparison after
    // reading fails if the writer rounds.
    replay.header.clockTime = 12.345678901234567;
    replay.header.clockFixedTime = 12.34;
    replay.header.saved = {{"SelectedCarIndex", 2}, {"money", 500}};
    replay.header.ads = {"all=failed"};
    replay.tape.frames.resize(100);
    replay.tape.frames[50].controls.throttle = 1;
    return replay;
}

// Gives the error text, or "read" if the text was accepted, which then fails the caller's search
// for a reason. Exceptions other than ReplayError pass through.
std::string Message(const std::string& text) {
    try {
        ParseReplay(text, "bad.replay");
    } catch (const ReplayError& e) {
        return e.what();
    }
    return "read";
}

TEST(ReplayFileTest, TheHeaderComesBackAsWritten) {
    std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "r" / "a.replay";
    WriteReplayFile(Sample(), file);
    Replay back = ReadReplayFile(file);
    EXPECT_EQ(back.header.seed, Sample().header.seed);
    EXPECT_EQ(back.header.clockTime, Sample().header.clockTime);
    EXPECT_EQ(back.header.saved, Sample().header.saved);
    EXPECT_EQ(back.header.ads, Sample().header.ads);
    EXPECT_EQ(back.tape.frames.size(), 100u);
    // No partial file may be left beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
}

TEST(ReplayFileTest, DamagedFilesAreRefusedSayingWhy) {
    const std::string good = ReplayFileText(Sample());
    const std::size_t line = good.find('\n');
    std::string flipped = good;
    // Changes one bit in the third byte after the header line. The length stays the same, so the
    // checksum has to catch it.
    flipped[line + 3] = static_cast<char>(flipped[line + 3] ^ 0x40);
    std::string header = good.substr(0, line);
    struct Case {
        std::string text;
        std::string reason;
    };
    // The header edits rely on the exact spelling in the file, without a space after the colon: if
    // find misses, replace throws std::out_of_range. good.substr(line) starts with the newline,
    // which header lacks, so the joined text keeps its line break. The "cut short" case drops a
    // single byte.
    const Case cases[] = {
        {"", "no header line"},
        {"PK\x03\x04 zip\n", "not a JSON object"},
        {"{\"format\":\"video\"}\n", "not a replay"},
        {good.substr(0, good.size() - 1), "cut short"},
        {flipped, "does not match its checksum"},
        {std::string(header).replace(header.find("\"seed\""), 6, "\"sead\"") + good.substr(line),
         "damaged header"},
        {std::string(header).replace(header.find("\"formatVersion\":1"), 17,
                                     "\"formatVersion\":9") +
             good.substr(line),
         "replay format 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        std::string message = Message(c.text);
        EXPECT_NE(message.find("replay bad.replay: "), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
    // A missing file must raise the same error type as a damaged one, so callers can handle both
    // in one place.
    std::filesystem::path missing = std::filesystem::path(::testing::TempDir()) / "none.replay";
    EXPECT_THROW(ReadReplayFile(missing), ReplayError);
}

TEST(ReplayFileTest, AnotherVersionOrOtherDataIsRefused) {
    Replay replay = Sample();
    EXPECT_NO_THROW(CheckReplayFits(replay, "0.1.0", "abc", "a.replay"));
    struct Case {
        std::string version, assets, reason;
    };
    // The sample was recorded with version 0.1.0 and assets "abc"; each case changes one of the
    // two, so the reason shows which check refused it.
    for (const Case& c : {Case{"0.2.0", "abc", "recorded by crumple 0.1.0, this is crumple 0.2.0"},
                          Case{"0.1.0", "def", "recorded with other game data"}}) {
        try {
            CheckReplayFits(replay, c.version, c.assets, "a.replay");
            ADD_FAILURE() << "accepted " << c.version << " " << c.assets;
        } catch (const ReplayError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace crumple::platform
