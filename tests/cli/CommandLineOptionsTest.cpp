/*
 * Runs crumple's command line inside the test process, each time on a new data folder and with no
 * environment variable set, and checks the exit status and the text produced. The helper gathers
 * three texts: the two streams handed to the program, and what reached the process's real standard
 * error, where the log goes. Usage messages can thus be checked apart from log lines.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/CommandLine.h"
#include "cli/SeedNumber.h"
#include "support/TempDir.h"

namespace crumple::cli {
namespace {

using crumple::testing::TempDir;

struct Result {
    int status;
    std::string out;
    std::string err;
    std::string log;  ///< what the log wrote to standard error
};

Result RunCrumple(const std::vector<std::string>& args) {
    TempDir data;
    std::vector<std::string> all = {"--data-dir", data.Path().string()};
    all.insert(all.end(), args.begin(), args.end());
    std::ostringstream out, err;
    Environment noDisplay{[](const char*) -> const char* { return nullptr; }};
    ::testing::internal::CaptureStderr();
    int status = RunCommandLine(all, out, err, noDisplay);
    std::string log = ::testing::internal::GetCapturedStderr();
    return {status, out.str(), err.str(), log};
}

TEST(SeedOptionTest, NegativeOrMalformedSeedsAreRefusedByEveryCommand) {
    for (const char* command : {"sim", "shot", "play"}) {
        // Two of these sit at the edges of the 64-bit range: 18446744073709551616 is one past the
        // largest value, and -18446744073709551615 would wrap round to 1 in a parser such as
        // strtoull, so the sign itself has to be refused.
        for (const char* seed :
             {"-1", "-18446744073709551615", "18446744073709551616", "1.5", "0x10", ""}) {
            Result r = RunCrumple({command, "--seed", seed});
            EXPECT_EQ(r.status, 2) << command << " --seed " << seed;
            EXPECT_NE(r.err.find("a seed is a whole number from 0 to 18446744073709551615"),
                      std::string::npos)
                << command << " --seed " << seed << ": " << r.err;
        }
    }
}

TEST(SeedOptionTest, WholeNumbersUpToTheLargestAreSeeds) {
    for (const char* seed : {"0", "1", "18446744073709551615"})
        EXPECT_EQ(SeedNumberProblem(seed), "") << seed;
}

TEST(LogLevelOptionTest, InfoLinesShowOnlyWhenAskedFor) {
    struct Case {
        std::vector<std::string> options;
        bool showsInfo;
    };
    const std::vector<Case> cases = {
        {{}, false},
        {{"--log-level", "warning"}, false},
        {{"--log-level", "error"}, false},
        {{"-v"}, true},
        {{"--log-level", "info"}, true},
        {{"--log-level", "debug"}, true},
        {{"-v", "--log-level", "error"}, false},  // the named level wins over the shorthand
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.options;
        // The log options go before the command's name, so sim and its arguments are appended
        // behind them.
        for (const char* arg : {"sim", "--matches", "1", "--time-limit", "1"})
            args.push_back(arg);
        Result r = RunCrumple(args);
        std::string shown = ::testing::PrintToString(c.options);
        ASSERT_EQ(r.status, 0) << shown << r.err;
        EXPECT_EQ(r.log.find("[info] [ZoneNetwork] Initialized 2") != std::string::npos,
                  c.showsInfo)
            << shown << ": " << r.log;
        // Shows that a match did run, so a missing info line comes from the level and not from an
        // early exit.
        EXPECT_NE(r.out.find("result:"), std::string::npos) << shown;
    }
}

TEST(LogLevelOptionTest, UnknownLevelIsAUsageError) {
    Result r = RunCrumple({"--log-level", "loud", "sim"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--log-level"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace crumple::cli
