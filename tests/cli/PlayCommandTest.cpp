#include <gtest/gtest.h>

#include <sstream>

#include "cli/CommandLine.h"
#include "cli/PlayCommand.h"
#include "support/TempDir.h"

namespace crumple::cli {
namespace {

TEST(PlayCommandTest, WithoutADisplaySaysSoInOneLineAndSuggestsTheHeadlessCommands) {
    crumple::testing::TempDir data;
    std::ostringstream out, err;
    Environment noDisplay{[](const char*) -> const char* { return nullptr; }};
    int status = RunCommandLine({"--data-dir", data.Path().string(), "play"}, out, err, noDisplay);
    EXPECT_NE(status, 0);
    std::string message = err.str();
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_NE(message.find("crumple sim"), std::string::npos);
    EXPECT_NE(message.find("crumple shot"), std::string::npos);
}

TEST(PlayCommandTest, ADisplayIsNamedByX11OrWayland) {
    struct Case {
        const char* name;
        const char* value;
        bool display;
    };
    for (Case c : {Case{"DISPLAY", ":0", true}, Case{"WAYLAND_DISPLAY", "wayland-0", true},
                   Case{"DISPLAY", "", false}, Case{"HOME", "/home/x", false}}) {
        Environment environment{[&c](const char* name) -> const char* {
            return std::string(name) == c.name ? c.value : nullptr;
        }};
        EXPECT_EQ(HasDisplay(environment), c.display) << c.name << "=" << c.value;
    }
}

}  // namespace
}  // namespace crumple::cli
