#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "cli/CommandLine.h"

namespace crumple::cli {
namespace {

/// A script under this folder, played offscreen on a fresh data folder as `crumple play` would.
struct Playthrough {
    std::string name;
    int seed;
    std::string size;
};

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
    Environment noDisplay{[](const char*) -> const char* { return nullptr; }};
    int status = RunCommandLine({"--data-dir", data.string(), "play", "--script", script.string(),
                                 "--offscreen", "--seed", std::to_string(p.seed), "--size", p.size},
                                out, err, noDisplay);
    EXPECT_EQ(status, 0) << err.str();
}

INSTANTIATE_TEST_SUITE_P(Scripts, PlaythroughTest,
                         ::testing::Values(Playthrough{"TouchDrive", 1, "1280x720"},
                                           Playthrough{"WinOnAutopilot", 2, "1280x720"},
                                           Playthrough{"PauseAndResume", 1, "1280x720"},
                                           Playthrough{"LoseOnAutopilot", 1, "1280x720"},
                                           Playthrough{"PhoneScreen", 2, "2340x1080"}),
                         [](const auto& script) { return script.param.name; });

}  // namespace
}  // namespace crumple::cli
