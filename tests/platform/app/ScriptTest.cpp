/*
 * Checks how script text is parsed into numbered steps, and that faults are found while parsing,
 * before a game exists. Most tests feed text through a small helper under a fixed file name, so
 * whole messages with file and line can be compared. The refusals cover unknown steps, wrong
 * arguments, times beyond a day and screenshot paths that leave their folder. The last test loads
 * from disk instead and covers paths that are no regular file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "platform/app/script/Script.h"
#include "support/TempDir.h"

namespace crumple::platform {
namespace {

// The name given here is only used in messages, which is why the expected texts below begin with
// t.script.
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

TEST(ScriptTest, WaitsAndTimeLimitsThatDoNotFitADayAreRefusedWithTheirLine) {
    struct Case {
        const char* step;
        const char* message;  // after "t.script:2: "
    };
    // The limit in frames is the limit in seconds at 60 frames a second: 86400 × 60 = 5184000.
    // Both limits are themselves allowed; the cases below go just beyond them, by one frame or by
    // 0.01 s.
    const std::string frames =
        "a wait is a whole number of frames, 0 to 5184000 frames (a day), not ";
    const std::string seconds = "a wait is 0 to 86400 s (a day), not ";
    const std::string limit = "the time is 0 to 86400 s (a day), not ";
    const Case cases[] = {
        {"wait 1e20 frames", "wait 1e20 frames: "},
        {"wait 5184001 frames", "wait 5184001 frames: "},
        {"wait 1.5 frames", "wait 1.5 frames: "},
        {"wait -1 frame", "wait -1 frame: "},
        {"wait 1e39 s", "wait 1e39 s: "},
        {"wait 99999999999 s", "wait 99999999999 s: "},
        {"wait 86400.01 s", "wait 86400.01 s: "},
        {"wait -0.5 s", "wait -0.5 s: "},
        {"wait nan s", "wait nan s: "},
        {"wait inf s", "wait inf s: "},
        {"wait 1e39s", "wait 1e39 s: "},
        {"wait soon s", "wait soon s: "},
        {"wait soon", "wait soon: "},
        {"wait 2 minutes", "wait 2 minutes: wait in s or frames"},
        {"wait 2", "wait 2: wait in s or frames"},
        {"wait-until-scene Arena 1e20", "wait-until-scene: "},
        {"wait-until-active Canvas/Go true nan", "wait-until-active: "},
        {"wait-until-fill Canvas/Go >= 0.5 -1", "wait-until-fill: "},
        {"wait-until-text Canvas/Go Stop 99999999999", "wait-until-text: "},
        {"wait-until-opponent-hurt >= 10 inf", "wait-until-opponent-hurt: "},
        {"drag 1 1 2 2 1e39", "drag: "},
        {"pinch 1 1 2 3 1e39", "pinch: "},
    };
    for (const Case& c : cases) {
        // A message ending in ": " goes on with the range and the value as written.
        std::string expected = std::string("t.script:2: ") + c.message;
        const std::string step = c.step;
        // The trailing blank marks messages that are completed here. For "drag 1 1 2 2 1e39" the
        // result is "t.script:2: drag: the time is 0 to 86400 s (a day), not '1e39'".
        if (expected.back() == ' ') {
            // The blank after "wait" keeps the wait-until steps out; those use the wording for
            // time limits and have their value as the last word.
            const bool isWait = step.rfind("wait ", 0) == 0;
            // Takes the word after "wait ": in "wait 1.5 frames" the next blank is at 8, so three
            // characters are read. "wait 1e39s" has no further blank, so the rest of the step is
            // taken and the attached s is cut off below.
            std::string value = isWait ? step.substr(5, step.find(' ', 5) - 5)
                                       : step.substr(step.find_last_of(' ') + 1);
            if (isWait && value.back() == 's')
                value.pop_back();
            // Searching for "frame" catches the singular too. A value without a unit, as in "wait
            // soon", gets the wording for seconds.
            const bool inFrames = step.find("frame") != std::string::npos;
            expected += (isWait ? (inFrames ? frames : seconds) : limit) + "'" + value + "'";
        }
        try {
            Parse("wait 1 s\n" + step + "\n");
            ADD_FAILURE() << step << " was accepted";
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()), expected) << step;
        }
    }
    // Both limits, a wait of zero and a unit written without a blank are accepted.
    Script longest = Parse(
        "wait 86400 s\nwait 5184000 frames\nwait 0 s\nwait 2s\n"
        "wait-until-scene Arena 86400\ndrag 1 1 2 2 0.25\n");
    EXPECT_EQ(longest.Steps().size(), 6u);
}

TEST(ScriptTest, AScreenshotNameMustStayInsideTheScreenshotsFolder) {
    // Some names point outside the folder, at once or after going down first, as a/../../shot.png
    // does; others, such as a/.. and sub/, name a folder rather than a file.
    for (const char* name :
         {"/tmp/shot.png", "../shot.png", "a/../../shot.png", "..", ".", "a/..", "sub/", "\"\""}) {
        try {
            Parse(std::string("screenshot ") + name + "\n");
            ADD_FAILURE() << name << " was accepted";
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find("t.script:1: screenshot '"), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find("inside the screenshots folder"),
                      std::string::npos)
                << e.what();
        }
    }
    // Names are judged by where they lead: a/../b.png comes back to b.png inside the folder and is
    // accepted, although it contains the same two dots.
    Script inside = Parse(
        "screenshot a.png\nscreenshot garage/a.png\nscreenshot a/../b.png\n"
        "screenshot ./c.png\nscreenshot \"with space.png\"\n");
    EXPECT_EQ(inside.Steps().size(), 5u);
}

TEST(ScriptTest, AScriptFileThatIsNotARegularFileIsRefusedWithoutWaitingOnIt) {
    crumple::testing::TempDir dir;
    const std::filesystem::path pipe = dir.Path() / "pipe.script";
    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does here. A loader that opened it before checking its type would hang the test instead of
    // failing it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::filesystem::path folder = dir.Path() / "folder.script";
    std::filesystem::create_directory(folder);
    struct Case {
        std::filesystem::path file;
        const char* said;
    };
    for (const Case& c : {Case{pipe, ": cannot be read: it is not a regular file"},
                          Case{folder, ": cannot be read: it is a folder"},
                          Case{dir.Path() / "gone.script", ": cannot be read (there is no such"}}) {
        try {
            Script::Load(c.file.string());
            ADD_FAILURE() << c.file << " was read";
        } catch (const ScriptError& e) {
            // rfind with position 0 tests for a prefix, so the words that follow the expected part
            // of the message are left open.
            EXPECT_EQ(std::string(e.what()).rfind(c.file.string() + c.said, 0), 0u) << e.what();
        }
    }
    // The same loader must still read an ordinary file, or refusing everything would pass.
    EXPECT_EQ(Script::Load(dir.Write("ok.script", "wait 1 s\n").string()).Steps().size(), 1u);
}

}  // namespace
}  // namespace crumple::platform
