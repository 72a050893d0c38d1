/*
 * Table-driven checks of how the data folder is chosen from two environment values that are passed
 * in as arguments, so the test process's own environment plays no part. One table pins which value
 * wins and what is appended to it, and the other pins the error when neither is usable. The last
 * test fixes the name of the preferences file inside that folder.
 */
#include "platform/prefs/DataFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace crumple::platform {
namespace {

// A null field means the variable is not set, which is a different case from one set to the empty
// string.
struct FolderCase {
    const char* xdgDataHome;
    const char* home;
    const char* expected;
};

TEST(DataFolderTest, PrefersAbsoluteXdgDataHomeThenHome) {
    const FolderCase cases[] = {
        {"/xdg/data", "/home/ann", "/xdg/data/crumple"},
        {"/xdg/data/", "/home/ann", "/xdg/data/crumple"},
        {"/xdg/data", nullptr, "/xdg/data/crumple"},
        {nullptr, "/home/ann", "/home/ann/.local/share/crumple"},
        {"", "/home/ann", "/home/ann/.local/share/crumple"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/crumple"},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << " / "
                                          << (c.home ? c.home : "(unset)"));
        EXPECT_EQ(DefaultDataFolder(c.xdgDataHome, c.home), std::filesystem::path(c.expected));
    }
}

TEST(DataFolderTest, ThrowsWhenNeitherVariableGivesAnAbsoluteFolder) {
    const std::pair<const char*, const char*> cases[] = {
        {nullptr, nullptr},
        {"", ""},
        {"relative/data", nullptr},
        {nullptr, "home/ann"},
    };
    for (const auto& [xdgDataHome, home] : cases) {
        try {
            DefaultDataFolder(xdgDataHome, home);
            ADD_FAILURE() << "no error for " << (xdgDataHome ? xdgDataHome : "(unset)") << " / "
                          << (home ? home : "(unset)");
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr("XDG_DATA_HOME"));
            // "HOME" alone would already be found inside "XDG_DATA_HOME", so the check asks for
            // the word after it as well.
            EXPECT_THAT(error.what(), ::testing::HasSubstr("HOME is"));
        }
    }
}

// Players' existing preferences are found by this name, so it must not drift.
TEST(DataFolderTest, PrefsFileLivesInTheDataFolder) {
    EXPECT_EQ(PrefsFileIn("/home/ann/.local/share/crumple"),
              "/home/ann/.local/share/crumple/prefs.db");
}

}  // namespace
}  // namespace crumple::platform
