#include <gtest/gtest.h>

#include <sstream>

#include "platform/app/script/Script.h"

namespace crumple::platform {
namespace {

Script Parse(const std::string& text) {
    std::istringstream in(text);
    return Script::Parse(in, "t.script");
}

TEST(ScriptTest, StepsKeepTheirLinesAndQuotedTextsStayWhole) {
    Script script = Parse(
        "# a comment\n"
        "\n"
        "wait 2 s   # trailing comment\n"
        "expect-text Canvas/Win/Title \"YOU WIN # 1\"\n"
        "  tap 640 360\r\n");
    const auto& steps = script.Steps();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[0].args, (std::vector<std::string>{"2", "s"}));
    EXPECT_EQ(steps[1].args[1], "YOU WIN # 1");
    EXPECT_EQ(steps[2].index, 3);
    EXPECT_EQ(steps[2].line, 5);
    EXPECT_EQ(steps[2].Describe(), "step 3 (line 5, tap)");
}

TEST(ScriptTest, AFaultyLineIsRefusedNamingTheFileLineAndFault) {
    struct Case {
        const char* text;
        const char* message;
    };
    for (Case c : {Case{"wait 1 s\nfly 3\n", "t.script:2: unknown step 'fly'"},
                   Case{"tap 10\n", "t.script:1: 'tap' takes tap X Y"},
                   Case{"quit now\n", "t.script:1: 'quit' takes quit"},
                   Case{"expect-text A \"open\n", "t.script:1: a quoted text is not closed"}}) {
        try {
            Parse(c.text);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace
}  // namespace crumple::platform
