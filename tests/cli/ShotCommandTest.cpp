/*
 * Drives the shot command through RunCommandLine and inspects the files it leaves: the picture's
 * size from its PNG header, and the recording's length from the size of its WAV file. Tests that
 * draw skip themselves when the error text says offscreen rendering is not available, and fail on
 * any other error. Option errors give status 2, while a close-up of a car that is not there gives
 * 1. The parser for picture sizes is also tested directly, at its limits and with malformed text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/CommandLine.h"
#include "cli/ShotCommand.h"
#include "platform/prefs/DataFolder.h"
#include "support/SkipWithoutOffscreen.h"
#include "support/TempDir.h"

namespace crumple::cli {
namespace {

using crumple::testing::TempDir;

/// Width and height from a PNG file's header, or 0 × 0 when it is not a PNG.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
    // A PNG begins with an 8-byte signature, then 4 bytes of chunk length and 4 of chunk name,
    // which puts the width at byte 16 and the height at byte 20. Reading 24 bytes reaches the end
    // of both.
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // A file shorter than the header leaves the stream in a failed state, so it gives 0 × 0 as
    // well, and so does a file that could not be opened.
    if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G')
        return {0, 0};
    auto word = [&header](int at) {
        // PNG stores its numbers with the high byte first: 0, 0, 0, 96 gives 96. The array is
        // unsigned, so a byte above 127 does not turn negative before it is shifted.
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    return {word(16), word(20)};
}

class ShotCommandTest : public ::testing::Test {
protected:
    // The tests pass just the options, since the data folder and the command's name are put in
    // front here. The environment has no variables at all, so a shot has to work without a
    // display.
    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", data.Path().string(), "shot"});
        out.str("");
        err.str("");
        return RunCommandLine(args, out, err, {[](const char*) -> const char* { return nullptr; }});
    }
    TempDir data;
    std::ostringstream out, err;
};

TEST_F(ShotCommandTest, WritesAPictureOfTheArenaOfTheAskedSize) {
    // The pictures folder does not exist yet, so the command has to make it.
    auto file = data.Path() / "pictures" / "arena.png";
    int status = Run({"--size", "96x54", "--time", "0.5", "--camera", "overview", "--colliders",
                      "--out", file.string()});
    // The text decides whether to skip, because the status alone cannot tell a machine without
    // offscreen rendering from a shot that went wrong.
    if (status != 0 && err.str().find("offscreen rendering is not available") != std::string::npos)
        CRUMPLE_SKIP_WITHOUT_OFFSCREEN(err.str());
    ASSERT_EQ(status, 0) << err.str();
    EXPECT_EQ(PngSize(file), std::make_pair(96, 54));
    EXPECT_NE(out.str().find("wrote"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(platform::PrefsFileIn(data.Path())))
        << "a shot leaves the saved data alone";
}

TEST_F(ShotCommandTest, RecordsTheSoundOfTheSimulatedTimeToAWavFile) {
    auto sound = data.Path() / "sound" / "shot.wav";
    int status = Run({"--size", "32x18", "--time", "1", "--out", (data.Path() / "s.png").string(),
                      "--audio-out", sound.string()});
    if (status != 0 && err.str().find("offscreen rendering is not available") != std::string::npos)
        CRUMPLE_SKIP_WITHOUT_OFFSCREEN(err.str());
    ASSERT_EQ(status, 0) << err.str();
    std::ifstream in(sound, std::ios::binary);
    char header[12] = {};
    // The 12 bytes are the mark RIFF, a 4-byte size that is not checked, and the mark WAVE at byte
    // 8.
    in.read(header, sizeof header);
    EXPECT_EQ(std::string(header, 4), "RIFF");
    EXPECT_EQ(std::string(header + 8, 4), "WAVE");
    // 16-bit stereo at 44.1 kHz: about one second of sound, the frames the shot simulated.
    double seconds = static_cast<double>(std::filesystem::file_size(sound) - 44) / (44100 * 4);
    // One second takes 44100 × 4 = 176400 bytes, two channels of two bytes for each sample, and
    // the 44 bytes taken off are the header. The tolerance lets the recording be a tenth of a
    // second longer or shorter.
    EXPECT_NEAR(seconds, 1.0, 0.1);
}

TEST_F(ShotCommandTest, RefusesBadOptionsAndNamesAMissingScene) {
    EXPECT_EQ(Run({"--size", "big"}), 2);
    EXPECT_NE(err.str().find("--size"), std::string::npos);
    // None of these values contains closeup:damaged, so finding it in the error shows that the
    // message lists the accepted forms. Car numbers start at 1, hence the refusal of 0 and -1.
    for (const char* camera : {"drone", "closeup:", "closeup:0", "closeup:first", "closeup:-1"}) {
        EXPECT_EQ(Run({"--camera", camera}), 2) << camera;
        EXPECT_NE(err.str().find("closeup:damaged"), std::string::npos) << err.str();
    }
    EXPECT_EQ(Run({"--time", "-1"}), 2);
    int status =
        Run({"--scene", "NoSuchArena", "--size", "8x8", "--out", (data.Path() / "x.png").string()});
    // A status other than 0 is the expected result here, so the skip goes by the text alone.
    if (err.str().find("offscreen rendering is not available") != std::string::npos)
        CRUMPLE_SKIP_WITHOUT_OFFSCREEN(err.str());
    EXPECT_EQ(status, 2) << "data the game refuses is bad input";
    EXPECT_NE(err.str().find("NoSuchArena"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "x.png"));
}

TEST_F(ShotCommandTest, ACloseUpFramesACarThatIsThere) {
    auto file = data.Path() / "close.png";
    int status = Run({"--size", "32x18", "--time", "0.5", "--camera", "closeup:damaged", "--out",
                      file.string()});
    if (status != 0 && err.str().find("offscreen rendering is not available") != std::string::npos)
        CRUMPLE_SKIP_WITHOUT_OFFSCREEN(err.str());
    ASSERT_EQ(status, 0) << err.str();
    EXPECT_EQ(PngSize(file), std::make_pair(32, 18));

    // Without removing the first picture, the check that the failing shot wrote nothing would find
    // the old file.
    std::filesystem::remove(file);
    // The number 7 is well formed, so the option is accepted and the shot fails with 1 when the
    // scene turns out to have no such car. An ill-formed number such as 0 gives 2 instead.
    EXPECT_EQ(
        Run({"--size", "32x18", "--time", "0.5", "--camera", "closeup:7", "--out", file.string()}),
        1);
    EXPECT_NE(err.str().find("no car 7"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(file));
    // A bare closeup asks for the player's car, and the garage scene has none to frame.
    EXPECT_EQ(Run({"--scene", "Garage", "--size", "32x18", "--time", "0.1", "--camera", "closeup",
                   "--out", file.string()}),
              1);
    EXPECT_NE(err.str().find("the player has none"), std::string::npos) << err.str();
}

TEST(PictureSizeTest, ReadsWidthByHeight) {
    struct Case {
        const char* text;
        bool ok;
        int width, height;
    };
    // A side may be from 1 to 8192, so 8192 passes and 8193 does not. The whole text has to be
    // used up, which is why 10x10x10 is refused although it starts with a valid size.
    for (Case c :
         {Case{"1280x720", true, 1280, 720}, Case{"1x1", true, 1, 1},
          Case{"8192x8192", true, 8192, 8192}, Case{"8193x10", false, 0, 0},
          Case{"0x10", false, 0, 0}, Case{"x10", false, 0, 0}, Case{"10x", false, 0, 0},
          Case{"10*10", false, 0, 0}, Case{"-5x10", false, 0, 0}, Case{"10x10x10", false, 0, 0}}) {
        int w = 0, h = 0;
        EXPECT_EQ(ParsePictureSize(c.text, w, h), c.ok) << c.text;
        // The numbers are compared after a success alone, so what a refused text leaves in them is
        // not fixed by this test.
        if (c.ok) {
            EXPECT_EQ(w, c.width) << c.text;
            EXPECT_EQ(h, c.height) << c.text;
        }
    }
}

}  // namespace
}  // namespace crumple::cli
