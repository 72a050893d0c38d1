/*
 * Records short scripted matches with the play command and hands the files to the replay command,
 * checking the pictures it draws and the reasons it gives for refusing. The fixture owns one data
 * folder and one pair of streams; a run clears the streams first, so they hold the text of the
 * latest run alone. Two further tests look at where replays end up: beside the screenshots of a
 * failed script, and in an archive folder that ArchiveReplay thins out.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/CommandLine.h"
#include "cli/MatchRecording.h"
#include "support/SkipWithoutOffscreen.h"
#include "support/TempDir.h"

namespace crumple::cli {
namespace {

using crumple::testing::TempDir;

class ReplayCommandTest : public ::testing::Test {
protected:
    // Puts the data folder ahead of the command's own arguments and lets the command see PATH as
    // its sole variable. Left at null, PATH counts as unset too, so a test that cares about
    // finding programs has to pass one.
    int Run(std::vector<std::string> args, const char* path = nullptr) {
        args.insert(args.begin(), {"--data-dir", data.Path().string()});
        out.str("");
        err.str("");
        return RunCommandLine(args, out, err, {[path](const char* name) -> const char* {
                                  return std::string_view(name) == "PATH" ? path : nullptr;
                              }});
    }

    /// A short scripted match with a wreck in it, recorded where asked.
    std::filesystem::path Record() {
        std::filesystem::path script = data.Path() / "short.script";
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the script before play opens it. The two waits make 2 + 1.5 = 3.5 s of match, and the
        // picture numbers checked in the first test depend on that sum.
        std::ofstream(script) << "autopilot on\nwait 2 s\nwreck opponents 2\nwait 1.5 s\n";
        std::filesystem::path file = data.Path() / "short.replay";
        // A fatal assertion cannot be used in a function that returns a value, so a failed
        // recording still returns the path and the caller may have to check that the file exists.
        EXPECT_EQ(Run({"play", "--script", script.string(), "--scene", "Arena", "--seed", "3",
                       "--record", file.string()}),
                  0)
            << err.str();
        return file;
    }

    static std::string Text(const std::filesystem::path& file) {
        // Binary mode keeps the bytes as they are, so text taken from here can be altered and
        // written back without other changes.
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempDir data;
    std::ostringstream out, err;
};

TEST_F(ReplayCommandTest, AScriptedMatchIsKeptAndDrawnAgainIntoPictures) {
    std::filesystem::path file = Record();
    ASSERT_TRUE(std::filesystem::exists(file));
    // A new player's: nothing saved, so the replay's wallet starts as a new player's does.
    EXPECT_NE(Text(file).find("\"saved\":{}"), std::string::npos) << Text(file).substr(0, 400);
    // Besides the file named by --record, the run leaves one replay in the data folder's own
    // replays folder. The distance between the two iterators is the number of entries there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.Path() / "replays"),
                            std::filesystem::directory_iterator()),
              1);
    std::filesystem::path frames = data.Path() / "frames";
    int status = Run({"replay", file.string(), "--offscreen", "--out", frames.string(), "--size",
                      "64x36", "--fps", "2", "--camera", "overview"});
    // A machine that cannot render offscreen skips the test; a failure for another reason falls
    // through to the assertion below.
    if (status != 0 && err.str().find("offscreen rendering is not available") != std::string::npos)
        CRUMPLE_SKIP_WITHOUT_OFFSCREEN(err.str());
    ASSERT_EQ(status, 0) << err.str();
    // 3.5 s of match at two pictures a second, the first at 1/60 s.
    EXPECT_TRUE(std::filesystem::exists(frames / "frame-00006.png")) << out.str();
    // Two pictures a second over 3.5 s make about seven, so number 6 has to exist and number 8
    // must not. Number 7, close to the end, is left unchecked.
    EXPECT_FALSE(std::filesystem::exists(frames / "frame-00008.png")) << out.str();
}

TEST_F(ReplayCommandTest, DamagedAndForeignReplaysAreRefusedAndNothingIsDrawn) {
    std::filesystem::path file = Record();
    const std::string good = Text(file);
    struct Case {
        std::string name, text, reason;
    };
    std::string foreign = good, otherData = good, cut = good;
    // The key with its quotes, colon and opening quote is 11 characters long, so the replacement
    // hits the first character of the version's value. The 10 on the next line does the same for
    // the shorter assets key. The length stays the same, so nothing but that value differs.
    foreign.replace(foreign.find("\"version\":\"") + 11, 1, "9");
    otherData.replace(otherData.find("\"assets\":\"") + 10, 1, "Z");
    cut.resize(cut.size() - 3);
    const Case cases[] = {
        {"foreign.replay", foreign, "this is crumple"},
        {"other-data.replay", otherData, "recorded with other game data"},
        {"cut.replay", cut, "damaged"},
        {"picture.replay", "\x89PNG\r\n", "not a replay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::path bad = data.Path() / c.name;
        std::ofstream(bad, std::ios::binary) << c.text;
        std::filesystem::path frames = data.Path() / ("frames-" + c.name);
        // The refusal comes before any drawing, so this test needs no skip for machines without
        // offscreen rendering, and the folder for the frames is not even created.
        EXPECT_EQ(Run({"replay", bad.string(), "--out", frames.string()}), 1);
        EXPECT_NE(err.str().find("replay " + bad.string() + ": "), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(c.reason), std::string::npos) << err.str();
        EXPECT_FALSE(std::filesystem::exists(frames));
    }
}

TEST_F(ReplayCommandTest, AVideoWithoutFfmpegIsRefusedSayingHowToGetIt) {
    std::filesystem::path file = Record();
    // A PATH that leads to a folder that does not exist hides an ffmpeg installed on the machine
    // running the test.
    EXPECT_EQ(
        Run({"replay", file.string(), "--video", (data.Path() / "a.mp4").string()}, "/nonexistent"),
        1);
    EXPECT_NE(err.str().find("--video needs ffmpeg, which is not installed"), std::string::npos)
        << err.str();
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "a.mp4"));
}

TEST_F(ReplayCommandTest, AFailedScriptLeavesItsReplayBesideItsScreenshots) {
    std::filesystem::path script = data.Path() / "Failing.script";
    std::ofstream(script) << "autopilot on\nwait 1 s\nexpect-coins = 999999\n";
    EXPECT_EQ(Run({"play", "--script", script.string(), "--scene", "Arena", "--seed", "3"}), 1);
    // The replay is named after the script without its extension, so Failing.script gives
    // Failing-failed.replay. The error text has to show the full command for watching it.
    std::filesystem::path replay = data.Path() / "screenshots" / "Failing-failed.replay";
    EXPECT_NE(err.str().find("watch it with: crumple replay " + replay.string()), std::string::npos)
        << err.str();
    ASSERT_TRUE(std::filesystem::exists(replay));
    EXPECT_NE(Text(replay).find("\"scene\":\"Arena\""), std::string::npos);
}

TEST_F(ReplayCommandTest, TheReplaysFolderKeepsTheNewest) {
    platform::Replay replay;
    replay.tape.frames.resize(1);
    std::filesystem::path folder = data.Path() / "replays";
    std::filesystem::create_directories(folder);
    // Counting from 10 keeps the number two digits wide, 10 to 32 for 23 files, so sorting by name
    // is also sorting by the time in the name.
    for (int i = 0; i < KeptReplays + 3; ++i)
        std::ofstream(folder / ("crumple-20260101-0000" + std::to_string(10 + i) + "-1.replay"));
    // A file of another kind must neither count toward the limit nor be deleted to meet it.
    std::ofstream(folder / "notes.txt");
    std::filesystem::path newest = ArchiveReplay(replay, folder, KeptReplays, 1);
    int replays = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        replays += entry.path().extension() == ".replay" ? 1 : 0;
    EXPECT_EQ(replays, KeptReplays);
    EXPECT_TRUE(std::filesystem::exists(newest));
    // 23 old ones and the new one: the four oldest go.
    EXPECT_FALSE(std::filesystem::exists(folder / "crumple-20260101-000013-1.replay"));
    EXPECT_TRUE(std::filesystem::exists(folder / "crumple-20260101-000014-1.replay"));
    EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));
}

}  // namespace
}  // namespace crumple::cli
