/*
 * Sends events to the analytics sink and checks the lines it appends and what it does when the
 * file cannot be written. Time comes from a clock function passed in, which makes the timestamps
 * exact. Failures must not throw; they surface as a single warning in the log, which a helper
 * collects for two events so that a repeat would show.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "platform/app/AnalyticsSink.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"
#include "support/WithoutRoot.h"

namespace crumple::platform {
namespace {

TEST(AnalyticsSinkTest, AppendsOneTimestampedJsonLinePerEvent) {
    crumple::testing::TempDir dir;
    // The data folder does not exist yet, so the sink has to create it.
    auto file = dir.Path() / "data" / "analytics.jsonl";
    double now = 1798019700.25;  // 2026-12-23T09:55:00.250Z
    Log quiet(nullptr);
    // The clock reads now by reference, so adding 61 s below moves the second event from
    // 09:55:00.250 to 09:56:01.250.
    JsonlAnalyticsSink sink(file, quiet, [&now] { return now; });
    sink.CustomEvent("Player Buy Car 2");
    now += 61;
    // The byte 0xff is not valid UTF-8, which the JSON library by default refuses to write. The
    // space behind it ends the hex escape; a "b" there would be read as another digit.
    sink.CustomEvent("quote \" and \xff byte");

    // The sink is still alive while the file is read, so events must reach the file as they happen
    // and not at destruction.
    std::ifstream in(file);
    std::string first, second, extra;
    ASSERT_TRUE(std::getline(in, first));
    ASSERT_TRUE(std::getline(in, second));
    EXPECT_FALSE(std::getline(in, extra));
    EXPECT_EQ(first, R"({"event":"Player Buy Car 2","time":"2026-12-23T09:55:00.250Z"})");
    auto parsed = nlohmann::json::parse(second);
    EXPECT_EQ(parsed["time"], "2026-12-23T09:56:01.250Z");
    // Compares the nine characters up to the "a", leaving open what becomes of the invalid byte.
    EXPECT_EQ(parsed["event"].get<std::string>().substr(0, 9), "quote \" a");
}

TEST(AnalyticsSinkTest, AnUnwritableFileLosesTheEventNotTheGame) {
    crumple::testing::TempDir dir;
    // The temporary stream closes at the end of the statement, so the file is in place before the
    // sink needs a folder of that name.
    std::ofstream(dir.Path() / "blocker") << "a file where a folder should be";
    Log quiet(nullptr);
    JsonlAnalyticsSink sink(dir.Path() / "blocker" / "analytics.jsonl", quiet);
    EXPECT_NO_THROW(sink.CustomEvent("Player Buy Car 1"));
    AnalyticsSink dropped;
    EXPECT_NO_THROW(dropped.CustomEvent("anything"));
}

/// The warnings two events into `file` logged.
std::vector<std::string> WarningsOfTwoEvents(const std::filesystem::path& file) {
    // Shared with the log, so the collected lines can still be read here after the events.
    auto sink = std::make_shared<MemoryLogSink>();
    Log log(sink);
    JsonlAnalyticsSink events(file, log, [] { return 1798019700.0; });
    events.CustomEvent("Player Buy Car 1");
    events.CustomEvent("Player Buy Car 2");
    std::vector<std::string> warnings;
    for (const auto& line : sink->lines) {
        if (line.level == LogLevel::Warning)
            warnings.push_back(line.text);
    }
    return warnings;
}

TEST(AnalyticsSinkTest, AnEventThatCannotBeWrittenWarnsOnceARunNamingTheFile) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;  // puts something in the file's place
        const char* cause;
    };
    // The causes are the system's own error texts. /dev/full can be opened but fails when data is
    // written, so that case needs the write itself to be checked, not just the opening.
    const Case cases[] = {
        {"a folder", [](const fs::path& at) { fs::create_directories(at); }, "Is a directory"},
        {"a full device", [](const fs::path& at) { fs::create_symlink("/dev/full", at); },
         "No space left on device"},
        {"a file for its folder",
         [](const fs::path& at) {
             // remove takes away a folder only if it is empty, so this must run before anything is
             // put into data.
             fs::remove(at.parent_path());
             std::ofstream(at.parent_path()) << "not a folder";
         },
         "Not a directory"},
    };
    for (const Case& c : cases) {
        crumple::testing::TempDir dir;
        const fs::path file = dir.Path() / "data" / "analytics.jsonl";
        // The folder has to exist before make runs: one case puts a link into it and another
        // replaces it with a file.
        fs::create_directories(file.parent_path());
        c.make(file);
        const std::vector<std::string> warnings = WarningsOfTwoEvents(file);
        ASSERT_EQ(warnings.size(), 1u) << c.what;
        EXPECT_EQ(warnings[0], "analytics: " + file.string() + ": cannot be written (" + c.cause +
                                   "); this run's events are lost")
            << c.what;
    }
}

TEST(AnalyticsSinkTest, AReadOnlyFileWarnsAndKeepsWhatItHeld) {
    crumple::testing::TempDir dir;
    const auto file = dir.Write("analytics.jsonl", "{\"event\":\"earlier\"}\n");
    std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    // Root may write to a file despite its permission bits, so the attempt has to run without
    // those rights. The warnings come back joined into one string, one per line, which also shows
    // that there is just one.
    const std::string said = crumple::testing::RunWithoutRoot([&file] {
        std::string text;
        for (const std::string& warning : WarningsOfTwoEvents(file))
            text += warning + "\n";
        return text;
    });
    EXPECT_EQ(said, "analytics: " + file.string() +
                        ": cannot be written (Permission denied); this run's events are lost\n");
    std::ifstream in(file);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "{\"event\":\"earlier\"}\n");
}

}  // namespace
}  // namespace crumple::platform
