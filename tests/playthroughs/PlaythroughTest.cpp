#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandLine.h"

namespace crumple::cli {
namespace {

/// A script under this folder, played offscreen on a fresh data folder as `crumple play` would.
struct Playthrough {
    // Names the script file, the output folder and the test itself, so it must be unique and made
    // of characters that GoogleTest accepts in a test name.
    std::string name;
    /// Varies the match; a script that needs a result forces it (`wreck`) rather than a seed.
    int seed;
    std::string size;
    std::string scene = "Arena";
    /// Coins set before the run, as a tester would with `prefs set money`; -1 for a new player.
    int coins = -1;
    /// `--ads` overrides of the run.
    std::vector<std::string> ads = {};
};

// GoogleTest finds this through the namespace of Playthrough, so the two must stay together; it
// makes failures show the name instead of raw bytes.
void PrintTo(const Playthrough& p, std::ostream* os) {
    *os << p.name;
}

class PlaythroughTest : public ::testing::TestWithParam<Playthrough> {};

TEST_P(PlaythroughTest, EveryStepPasses) {
    const Playthrough& p = GetParam();
    // Kept after the run, with its screenshots, to look at.
    std::filesystem::path data = std::filesystem::path(CRUMPLE_PLAYTHROUGH_OUT) / p.name;
    std::filesystem::remove_all(data);
    std::filesystem::path script =
        std::filesystem::path(CRUMPLE_PLAYTHROUGH_DIR) / (p.name + ".script");
    std::ostringstream out, err;
    // No display, and a settings folder of the run's own, which starts without a file.
    const std::string config = (data / "config").string();
    Environment noDisplay{[&config](const char* name) -> const char* {
        return std::string_view(name) == "XDG_CONFIG_HOME" ? config.c_str() : nullptr;
    }};
    if (p.coins >= 0) {
        ASSERT_EQ(RunCommandLine({"--data-dir", data.string(), "prefs", "set", "money",
                                  std::to_string(p.coins)},
                                 out, err, noDisplay),
                  0)
            << err.str();
    }
    std::vector<std::string> args = {
        "--data-dir", data.string(),          "play",   "--script", script.string(), "--offscreen",
        "--seed",     std::to_string(p.seed), "--size", p.size,     "--scene",       p.scene};
    for (const std::string& a : p.ads) {
        args.push_back("--ads");
        args.push_back(a);
    }
    int status = RunCommandLine(args, out, err, noDisplay);
    EXPECT_EQ(status, 0) << err.str();
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, PlaythroughTest,
    ::testing::Values(Playthrough{"TouchDrive", 1, "1280x720"},
                      Playthrough{"WinOnAutopilot", 15, "1280x720"},
                      Playthrough{"PauseAndResume", 1, "1280x720"},
                      Playthrough{"LoseOnAutopilot", 4, "1280x720"},
                      Playthrough{"CrashCloseUp", 7, "1280x720"},
                      Playthrough{"PhoneScreen", 2, "2340x1080"},
                      Playthrough{"GarageBuyAndPaint", 1, "1280x720", "Garage", 8000},
                      Playthrough{"GarageOneCoinShort", 1, "1280x720", "Garage", 7999},
                      Playthrough{"WholeGame", 5, "1280x720", "Logo"},
                      Playthrough{"WholeGameNoVideos", 20, "1280x720", "Logo", -1, {"all=failed"}},
                      Playthrough{"DoubleRewardVideo", 2, "1280x720"},
                      Playthrough{"DoubleRewardNoVideos", 15, "1280x720", "Arena", -1, {"all=failed"}},
                      Playthrough{"GarageColourByVideo", 1, "1280x720", "Garage"},
                      Playthrough{"KeyboardAndPad", 1, "1280x720", "Garage"},
                      Playthrough{"OptionsAndBack", 1, "1280x720", "Garage"},
                      Playthrough{"OptionsUpright", 1, "720x1560", "Garage"},
                      Playthrough{"PickupsAndWeapons", 1, "1280x720", "PickupYard", -1, {"all.videoLength=1"}},
                      Playthrough{"CoinsKept", 1, "1280x720", "Garage", 15000},
                      Playthrough{"NewPlayer", 1, "1280x720", "Garage"},
                      Playthrough{"CountdownFeedAndPlacing", 3, "1280x720"},
                      Playthrough{"GarageTour", 1, "1280x720", "Garage"}),
    [](const auto& script) { return script.param.name; });

}  // namespace
}  // namespace crumple::cli
