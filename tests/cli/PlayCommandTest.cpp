/*
 * Runs the play command in process through RunCommandLine, with string streams for its output, an
 * environment lookup made by the test and a temporary data folder, and judges it by exit status
 * and messages. Status 0 means the script passed, 1 that a step failed or the sound could not be
 * written, and 2 that a script or an option could not be understood. The choice of a seed is
 * tested apart from the command: ChoosePlaySeed gets a request, a clock that counts its readings
 * and a log kept in memory.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "cli/CommandLine.h"
#include "cli/PlayCommand.h"
#include "cli/PlaySeed.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"

namespace crumple::cli {
namespace {

TEST(PlayCommandTest, WithoutADisplaySaysSoInOneLineAndSuggestsTheHeadlessCommands) {
    crumple::testing::TempDir data;
    std::ostringstream out, err;
    // The lookup answers null for every name, so the result does not depend on whether the machine
    // running the test has a display.
    Environment noDisplay{[](const char*) -> const char* { return nullptr; }};
    int status = RunCommandLine({"--data-dir", data.Path().string(), "play"}, out, err, noDisplay);
    EXPECT_NE(status, 0);
    std::string message = err.str();
    // One line break in the whole error text pins the message to a single line, and both suggested
    // commands have to be found in it.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_NE(message.find("crumple sim"), std::string::npos);
    EXPECT_NE(message.find("crumple shot"), std::string::npos);
}

TEST(PlayCommandTest, PlayStartsAtTheLogo) {
    crumple::testing::TempDir data;
    Environment noDisplay{[](const char*) -> const char* { return nullptr; }};
    // No --scene is passed below, so the first step sees the scene that play opens of its own
    // accord.
    auto file = data.Write("t.script", "expect-scene Logo\nexpect-active Canvas/Logo true\n");
    std::ostringstream out, err;
    EXPECT_EQ(
        RunCommandLine({"--data-dir", data.Path().string(), "play", "--script", file.string()}, out,
                       err, noDisplay),
        0)
        << err.str();
}

TEST(PlayCommandTest, ADisplayIsNamedByX11OrWayland) {
    struct Case {
        const char* name;
        const char* value;
        bool display;
    };
    for (Case c : {Case{"DISPLAY", ":0", true}, Case{"WAYLAND_DISPLAY", "wayland-0", true},
                   Case{"DISPLAY", "", false}, Case{"HOME", "/home/x", false}}) {
        // This environment holds just the one variable of the case, so HOME shows that a set
        // variable of another name does not count as a display. Capturing c by reference is fine
        // because the environment ends with the same pass of the loop.
        Environment environment{[&c](const char* name) -> const char* {
            return std::string(name) == c.name ? c.value : nullptr;
        }};
        EXPECT_EQ(HasDisplay(environment), c.display) << c.name << "=" << c.value;
    }
}

TEST(PlayCommandTest, AScriptRunsHeadlessAndItsExitStatusSaysWhetherEveryStepPassed) {
    crumple::testing::TempDir data;
    Environment noDisplay{[](const char*) -> const char* { return nullptr; }};
    struct Case {
        const char* script;
        int status;
        const char* error;
    };
    // A failing step gives 1 and is named by step number, line number and kind. A misspelt step
    // gives 2 and is reported by its line, before any step could fail.
    for (Case c : {Case{"wait 2 frames\nexpect-text Canvas/Hud/LiveTargets \"6 / 6\"\n", 0, ""},
                   Case{"wait 2 frames\nexpect-active Canvas/WinMenu true\n", 1,
                        "step 2 (line 2, expect-active): Canvas/WinMenu is hidden"},
                   Case{"wiat 2 frames\n", 2, ":1: unknown step 'wiat'"}}) {
        auto file = data.Write("t.script", c.script);
        std::ostringstream out, err;
        int status = RunCommandLine({"--data-dir", data.Path().string(), "play", "--script",
                                     file.string(), "--scene", "Arena"},
                                    out, err, noDisplay);
        EXPECT_EQ(status, c.status) << c.script << err.str();
        EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
    }
}

TEST(PlayCommandTest, AScriptRecordsItsSoundToTheEndOfTheRunAndDoesNotPlayUnheard) {
    crumple::testing::TempDir data;
    Environment noDisplay{[](const char*) -> const char* { return nullptr; }};
    auto script = data.Write("t.script", "wait 30 frames\nexpect-active Canvas/WinMenu true\n");
    // Both runs below share this script and differ in where the sound goes. The error text is
    // dropped, while the caller keeps the output to look at it afterwards.
    auto play = [&](const std::filesystem::path& wav, std::ostringstream& out) {
        std::ostringstream err;
        return RunCommandLine({"--data-dir", data.Path().string(), "play", "--script",
                               script.string(), "--audio-out", wav.string()},
                              out, err, noDisplay);
    };
    // A failed step still leaves a complete file of the frames that ran, to be listened to.
    std::ostringstream out;
    auto wav = data.Path() / "sound" / "run.wav";
    // After 30 frames the win menu is not up, so the second step fails and the status is 1. The
    // sound folder was not made by the test, so the command has to create it.
    EXPECT_EQ(play(wav, out), 1);
    std::string error;
    auto layout = platform::ReadWavLayout(wav, error);
    ASSERT_TRUE(layout) << error;
    // Thirty frames at 60 a second are 0.5 s, and the tolerance of 0.05 s is three frames. The
    // cast keeps the division from being done in integers, which would turn half a second into 0.
    EXPECT_NEAR(static_cast<double>(layout->frames) / layout->sampleRate, 0.5, 0.05);

    // Where the sound cannot be written, the script does not run at all.
    data.Write("taken", "a file, not a folder");
    // Here the parent of run.wav is a plain file, so no folder can be made in its place and
    // opening the recording has to fail.
    std::ostringstream unheard;
    EXPECT_EQ(play(data.Path() / "taken" / "run.wav", unheard), 1);
    EXPECT_EQ(unheard.str(), "");
}

TEST(PlaySeedTest, AWindowGameSeedsFromTheClockAndLogsItWhileAScriptKeepsItsFixedSeed) {
    struct Case {
        const char* script;
        // Optional, because 0 is a seed a player may ask for and has to be told apart from no seed
        // at all.
        std::optional<std::uint64_t> given;
        std::uint64_t seed;
        const char* line;  ///< logged at info level; none for a script
    };
    const Case cases[] = {
        {"", std::nullopt, 123456, "playing with seed 123456 (replay with --seed 123456)"},
        {"", 42, 42, "playing with seed 42 (replay with --seed 42)"},
        {"", 0, 0, "playing with seed 0 (replay with --seed 0)"},
        {"t.script", std::nullopt, FixedScriptSeed, nullptr},
        {"t.script", 42, 42, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.script) + " " + (c.given ? std::to_string(*c.given) : "-"));
        PlayRequest request;
        request.script = c.script;
        request.seed = c.given;
        int readings = 0;
        // The clock always answers 123456 and counts how often it is asked, so the test sees both
        // the seed taken from it and whether it was read without need.
        auto clock = [&readings] {
            ++readings;
            return std::uint64_t{123456};
        };
        auto lines = std::make_shared<platform::MemoryLogSink>();
        platform::Log log(lines);
        EXPECT_EQ(ChoosePlaySeed(request, clock, log), c.seed);
        // The conditional binds more loosely than the &&, so one reading is expected just when
        // there is neither a script nor a given seed. That is the first case; the other four
        // expect 0, including the one with seed 0.
        EXPECT_EQ(readings, !c.script[0] && !c.given ? 1 : 0);
        if (c.line) {
            // This has to be fatal, because the next lines index the first entry and would read
            // past the end of an empty list.
            ASSERT_EQ(lines->lines.size(), 1u);
            EXPECT_EQ(lines->lines[0].level, platform::LogLevel::Info);
            EXPECT_EQ(lines->lines[0].text, c.line);
        } else {
            EXPECT_TRUE(lines->lines.empty());
        }
    }
}

TEST(PlaySeedTest, TheSeedOptionTakesAWholeNumberOnly) {
    crumple::testing::TempDir data;
    Environment noDisplay{[](const char*) -> const char* { return nullptr; }};
    // A script lets the accepted seeds run to a status of 0 without a display.
    auto file = data.Write("t.script", "expect-scene Logo\n");
    struct Case {
        const char* seed;
        int status;
    };
    // 18446744073709551615 is 2^64 - 1, the largest value the seed type holds, so the full range
    // has to be accepted. A conversion that wraps would turn -1 into that same number, which is
    // why -1 is listed among the refusals.
    for (Case c : {Case{"7", 0}, Case{"18446744073709551615", 0}, Case{"seven", 2}, Case{"-1", 2},
                   Case{"1.5", 2}}) {
        std::ostringstream out, err;
        EXPECT_EQ(RunCommandLine({"--data-dir", data.Path().string(), "play", "--script",
                                  file.string(), "--seed", c.seed},
                                 out, err, noDisplay),
                  c.status)
            << c.seed << ": " << err.str();
    }
}

}  // namespace
}  // namespace crumple::cli
