/*
 * Checks that ReplaceFile swaps in a file's whole content or, on failure, throws with what was
 * there left intact, and that CheckReplaceable reports the same failures without changing
 * anything. The tests work in temporary folders and count directory entries afterwards, which
 * reveals any temporary file left beside the target.
 */
#include "platform/core/ReplaceFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "support/TempDir.h"

namespace crumple::platform {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings as they are. A file that cannot be opened reads as an empty
// string, so an empty result alone does not prove that the file exists.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Counts direct children only: a folder is one entry, whatever it holds.
int EntriesIn(const fs::path& folder) {
    int count = 0;
    for ([[maybe_unused]] const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

TEST(ReplaceFileTest, ReplacesTheWholeFileAndLeavesNothingBeside) {
    const crumple::testing::TempDir folder;
    const fs::path file = folder.Write("report.json", "old report, longer than the new one");
    // The new text is shorter than the old, so overwriting in place without truncating would leave
    // a visible tail.
    ReplaceFile(file, "new");
    EXPECT_EQ(Read(file), "new");
    ReplaceFile(folder.Path() / "fresh.json", "");
    EXPECT_EQ(Read(folder.Path() / "fresh.json"), "");
    // Two entries also show that fresh.json was really created, which reading back an empty string
    // cannot.
    EXPECT_EQ(EntriesIn(folder.Path()), 2) << "a temporary file was left beside the reports";
}

TEST(ReplaceFileTest, AFailureNamesTheFileKeepsWhatWasThereAndCleansUp) {
    const crumple::testing::TempDir folder;
    const fs::path inTheWay = folder.Path() / "report.json";
    // A folder with something in it stands at the target path, so putting a file there has to
    // fail.
    fs::create_directories(inTheWay / "kept");
    try {
        ReplaceFile(inTheWay, "new");
        ADD_FAILURE() << "replaced a folder";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(inTheWay.string()), std::string::npos)
            << error.what();
    }
    EXPECT_TRUE(fs::is_directory(inTheWay / "kept"));
    EXPECT_EQ(EntriesIn(folder.Path()), 1) << "the temporary file was left behind";

    // Missing parent folders are an error; they are not created on the way.
    EXPECT_THROW(ReplaceFile(folder.Path() / "no" / "such" / "folder.json", "x"),
                 std::runtime_error);
}

TEST(ReplaceFileTest, AFailureNamesTheTargetNotTheHiddenNewFile) {
    const crumple::testing::TempDir folder;
    // Two ways to fail: a parent folder that does not exist, and /proc, where Linux lets nobody
    // create files.
    for (const fs::path& target :
         {folder.Path() / "no" / "such" / "report.json", fs::path("/proc/report.json")}) {
        for (bool onlyCheck : {false, true}) {
            try {
                if (onlyCheck)
                    CheckReplaceable(target);
                else
                    ReplaceFile(target, "new");
                ADD_FAILURE() << target << " was written";
            } catch (const std::runtime_error& error) {
                const std::string said = error.what();
                // Searching backwards from position 0 can only match at the start, so this
                // requires the message to begin with the target's path.
                EXPECT_EQ(said.rfind(target.string() + ": ", 0), 0u) << said;
                EXPECT_EQ(said.find(".new-"), std::string::npos) << said;
            }
        }
    }
}

TEST(ReplaceFileTest, ACheckLeavesNothingBehindAndTheFileAsItWas) {
    const crumple::testing::TempDir folder;
    const fs::path file = folder.Write("report.json", "old");
    CheckReplaceable(file);
    CheckReplaceable(folder.Path() / "fresh.json");
    EXPECT_EQ(Read(file), "old");
    // One entry means that checking fresh.json did not create it.
    EXPECT_EQ(EntriesIn(folder.Path()), 1);
}

}  // namespace
}  // namespace crumple::platform
