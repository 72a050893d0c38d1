/*
 * Tests how the sim command's parallel workers hand their matches back to the batch. One test runs
 * a real batch of two matches on two jobs and checks that symbolic links in the temporary folder
 * are left as they were. The other calls FileShare with hand-made JSON shares and checks that a
 * share is filed when its indices and count fit the worker, and otherwise refused with an error
 * naming the worker and the mismatch.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/CommandLine.h"
#include "cli/MatchReportJson.h"
#include "cli/SimWorkers.h"
#include "support/TempDir.h"

namespace crumple::cli {
namespace {

namespace fs = std::filesystem;
using crumple::testing::TempDir;
using nlohmann::json;

// A file that cannot be opened gives empty text, so a deleted victim file fails the comparison
// below just as an overwritten one would.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Workers once handed their results back through files of a name anyone could predict; links
// planted there must neither be written through nor read back.
TEST(SimWorkersTest, LinksPlantedAtPredictableResultPathsAreNeitherFollowedNorTrusted) {
    TempDir data;
    fs::path victim = data.Write("victim.txt", "precious");
    fs::path wouldBeCreated = data.Path() / "created.json";
    std::vector<fs::path> planted;
    for (int worker = 0; worker < 2; ++worker) {
        // RunCommandLine works inside the test's process, so getpid gives the id of the process
        // that runs the batch. The numbers 0 and 1 stand for the two jobs asked for below.
        planted.push_back(fs::temp_directory_path() / ("crumple-sim-" + std::to_string(getpid()) +
                                                       "-" + std::to_string(worker) + ".json"));
        // Creating a link throws when the name is taken, so a leftover from an earlier run with
        // the same process id has to go first. Removing a file that is not there is no error.
        fs::remove(planted.back());
    }
    // The first link leads to an existing file and would show an overwrite; the second leads to
    // nothing and would show a file being created.
    fs::create_symlink(victim, planted[0]);
    fs::create_symlink(wouldBeCreated, planted[1]);

    std::ostringstream out, err;
    Environment environment{[](const char*) -> const char* { return nullptr; }};
    int status = RunCommandLine({"--data-dir", data.Path().string(), "sim", "--matches", "2",
                                 "--jobs", "2", "--cars", "2", "--time-limit", "5"},
                                out, err, environment);

    EXPECT_EQ(status, 0) << err.str();
    EXPECT_EQ(Read(victim), "precious") << "written through the link";
    EXPECT_FALSE(fs::exists(wouldBeCreated)) << "created through the link";
    for (const fs::path& link : planted) {
        // This looks at the link itself, so the second one passes although its target does not
        // exist. The links lie outside the test's own data folder, so they are removed by hand.
        EXPECT_TRUE(fs::is_symlink(link)) << "another user's file is left alone";
        fs::remove(link);
    }
}

/// One match as a worker hands it back.
json Played(json index) {
    // The index is taken as JSON and not as an int, so that a case can hand back the text "1" as
    // well as a number.
    return {{"index", std::move(index)}, {"report", ToJson(match::MatchReport{})}};
}

TEST(SimWorkersTest, AWorkersResultIsFiledOnlyWhenEveryIndexAndCountIsItsOwn) {
    // Worker 1 of 3 in a batch of 7 plays matches 1 and 4.
    struct Case {
        const char* name;
        json share;
        const char* refusal;  ///< part of the error, or none when the result is filed
    };
    const json error = {{"kind", "other"}, {"message", "broken"}};
    // Entry k of this worker's list has to be match 1 + 3k, so 1 comes first and 4 second. A
    // refusal names the index found and the one expected: in the third case the second entry is 7,
    // giving "index 7 where 4". A list shorter than two passes only together with an error.
    const Case cases[] = {
        {"its two matches", {{"matches", {Played(1), Played(4)}}}, nullptr},
        {"one, then an error", {{"matches", {Played(1)}}, {"error", error}}, nullptr},
        {"an index past the batch", {{"matches", {Played(1), Played(7)}}}, "index 7 where 4"},
        {"a negative index", {{"matches", {Played(-1)}}}, "index -1 where 1"},
        {"another worker's match", {{"matches", {Played(2), Played(4)}}}, "index 2 where 1"},
        {"a match twice", {{"matches", {Played(1), Played(1)}}}, "index 1 where 4"},
        {"an index that is no integer", {{"matches", {Played("1")}}}, "index \"1\" where 1"},
        {"more matches than its share",
         {{"matches", {Played(1), Played(4), Played(7)}}},
         "3 matches where it plays 2"},
        {"fewer and no error", {{"matches", {Played(1)}}}, "1 of its 2 matches and no error"},
        {"no list of matches", {{"matches", 2}}, "\"matches\" is not a list"},
        {"a report without its fields",
         {{"matches", {{{"index", 1}, {"report", json::object()}}}}},
         "worker 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // There is one slot for each match of the batch, numbered 0 to 6, so index 7 is the first
        // one outside.
        std::vector<match::MatchReport> reports(7);
        if (!c.refusal) {
            // The return value is the number of matches filed: 2 for the full share, 1 for the
            // share that ended in an error.
            EXPECT_EQ(FileShare(c.share, 1, 3, reports),
                      static_cast<int>(c.share["matches"].size()));
            continue;
        }
        // Reaching ADD_FAILURE means a bad share was accepted. The JSON library's own exceptions
        // do not derive from std::runtime_error, so a report without its fields has to be turned
        // into one that names the worker, or it would escape this handler and fail the test.
        try {
            FileShare(c.share, 1, 3, reports);
            ADD_FAILURE() << "filed";
        } catch (const std::runtime_error& e) {
            std::string message = e.what();
            EXPECT_NE(message.find("worker 1 of the batch handed back a bad result"),
                      std::string::npos)
                << message;
            EXPECT_NE(message.find(c.refusal), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace crumple::cli
