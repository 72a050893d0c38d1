/*
 * Tests the script step that wrecks cars by playing short scripts headless and looking at the exit
 * status and the error text. In the first test the expectations about menus, rewards and the count
 * of live cars are steps of the scripts themselves, so a status of 0 says they all held. The
 * second test goes through the ways a wreck can be refused and looks for the reason in the error.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/CommandLine.h"
#include "support/TempDir.h"

namespace crumple::cli {
namespace {

/// Plays `script` headless from `scene` on a fresh data folder; the status, and what went wrong.
std::pair<int, std::string> Play(const std::string& script, const std::string& scene = "Arena") {
    crumple::testing::TempDir data;
    auto file = data.Write("t.script", script);
    std::ostringstream out, err;
    int status = RunCommandLine(
        {"--data-dir", data.Path().string(), "play", "--script", file.string(), "--scene", scene},
        out, err, {[](const char*) -> const char* { return nullptr; }});
    return {status, err.str()};
}

TEST(WreckCarsTest, WreckedCarsLeaveTheMatchAndDecideItsResult) {
    struct Case {
        const char* name;
        const char* script;
    };
    // The count of live cars includes the player: with five opponents gone it reads 1 / 6, and
    // with four gone 2 / 6. Wrecking the player at that point leaves one car ahead, hence second
    // place and its reward. Wrecked first, with five cars still in play, the player gets no reward
    // panel.
    const Case cases[] = {
        {"every opponent: a win",
         "wait 2 frames\nwreck opponents\nwait-until-active Canvas/WinMenu true 3\n"
         "expect-text Canvas/WinMenu/Panel/WinReward \"10000\"\n"
         "expect-text Canvas/Hud/LiveTargets \"1 / 6\"\n"},
        {"four opponents, then the player: second place",
         "wait 2 frames\nwreck opponents 4\nwait 2 frames\n"
         "expect-text Canvas/Hud/LiveTargets \"2 / 6\"\nwreck player\n"
         "wait-until-active Canvas/FailMenu true 3\n"
         "expect-text Canvas/FailMenu/Panel/LosePanel/LoseReward \"5000\"\n"},
        // The player's car is the garage's first, a Hatchback, and the only one of its model.
        {"a car by its path",
         "wait 2 frames\nwreck Hatchback\nwait-until-active Canvas/FailMenu true 3\n"
         "expect-active Canvas/FailMenu/Panel/LosePanel false\n"},
    };
    for (const Case& c : cases) {
        // A failed step shows up as status 1, and the error text printed here says which step it
        // was.
        auto [status, error] = Play(c.script);
        EXPECT_EQ(status, 0) << c.name << ": " << error;
    }
}

TEST(WreckCarsTest, AWreckThatCannotBeDoneFailsItsStepSayingWhy) {
    struct Case {
        const char* script;
        const char* scene;
        const char* error;
    };
    const Case cases[] = {
        {"wreck opponents 6\n", "Arena", "only 5 opponents are in play, not 6"},
        {"wreck opponents 0\n", "Arena", "a whole number from 1, not '0'"},
        {"wreck opponents two\n", "Arena", "a whole number from 1, not 'two'"},
        {"wreck opponents\nwreck opponents\n", "Arena",
         "step 3 (line 3, wreck): no opponent is in play"},
        {"wreck player\nwreck Hatchback\n", "Arena", "Hatchback is out of the match already"},
        {"wreck player\nwreck player\n", "Arena", "the player's car is out of the match already"},
        {"wreck player 2\n", "Arena", "wreck player takes no count"},
        {"wreck Canvas\n", "Arena", "Canvas is not a car"},
        {"wreck Nowhere\n", "Arena", "no object Nowhere in scene Arena"},
        {"wreck opponents\n", "Garage", "scene Garage has no match to wreck cars in"},
    };
    for (const Case& c : cases) {
        // The cars are spawned in the scene's first frame.
        auto [status, error] = Play(std::string("wait 2 frames\n") + c.script, c.scene);
        // Even a malformed count such as 0 or two ends in 1, the status of a failed step, and not
        // in the 2 of a script that could not be read.
        EXPECT_EQ(status, 1) << c.script;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace crumple::cli
