/*
 * Loads pickup styles from files and checks both refusal and success. The first test writes a
 * small assets folder into a temporary directory, breaks one part of the style at a time and
 * expects a data error that carries the file, the JSON path and a reason. The second loads the
 * arena's own style and checks that each kind has a visual. In both, the game's components are
 * registered with the app before the style is loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "match/MatchComponents.h"
#include "pickups/PickUpStyle.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/DataError.h"
#include "support/TempDir.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

/// An assets folder with one visual template and the style file under test.
class PickUpStyleTest : public ::testing::Test {
protected:
    // Creates the parent folders first, since opening an output stream does not make them. An
    // existing file is replaced.
    void Write(const std::string& name, const std::string& text) {
        auto file = assets.Path() / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // The rest is pasted directly behind the template list, so it has to bring its own leading
    // comma.
    static std::string Style(const std::string& templates, const std::string& rest) {
        return R"({"boosterTemplates": )" + templates + rest + "}";
    }
    // Five good entries and a chosen sixth. A bad last entry is therefore at index 5, which the
    // expected path counts from zero.
    static std::string Six(const std::string& last) {
        return R"(["v/Token", "v/Token", "v/Token", "v/Token", "v/Token", ")" + last + R"("])";
    }

    TempDir assets;
};

TEST_F(PickUpStyleTest, ABrokenStyleIsRefusedNamingTheFileThePathAndTheReason) {
    Write("v/Token.json", R"({"objects": [{"name": "Token"}]})");
    // Valid scale and position pairs, so the cases that use them can fail on the templates alone.
    const std::string pairs = R"(, "scaleRatio": [1, 2], "position": [1, 2])";
    struct Case {
        const char* what;
        std::string text;
        const char* path;
        const char* reason;
    };
    for (const Case& c : {
             Case{"five visuals",
                  Style(R"(["v/Token", "v/Token", "v/Token", "v/Token", "v/Token"])", pairs),
                  "/boosterTemplates", "expected 6"},
             Case{"a missing visual", Style(Six("v/Nope"), pairs), "/boosterTemplates/5",
                  "cannot be used"},
             Case{"one scale", Style(Six("v/Token"), R"(, "scaleRatio": [1], "position": [1, 2])"),
                  "/scaleRatio", "two numbers"},
             Case{"a negative scale",
                  Style(Six("v/Token"), R"(, "scaleRatio": [-1, 2], "position": [1, 2])"),
                  "/scaleRatio", "from 0"},
         }) {
        Write("settings/Style.json", c.text);
        // A new app for each case, built after the file is written, so nothing loaded for one case
        // can answer for the next.
        TestApp app(assets.Path());
        match::RegisterGameComponents(app.app.Registry());
        try {
            pickups::PickUpStyle::Load(app.app.Assets(), "Style");
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const platform::DataError& e) {
            EXPECT_EQ(e.File(), "settings/Style.json") << c.what;
            EXPECT_EQ(e.JsonPath(), c.path) << c.what;
            EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST_F(PickUpStyleTest, TheArenaStyleHasAVisualPerKind) {
    TestApp app;
    match::RegisterGameComponents(app.app.Registry());
    auto style = pickups::PickUpStyle::Load(app.app.Assets(), "BoosterStyle");
    for (int i = 0; i < pickups::PickUpTypeCount; ++i)
        EXPECT_TRUE((*style)[static_cast<pickups::PickUpType>(i)]) << i;
    // The near scale has to be below the far one, so visuals grow with distance instead of
    // shrinking.
    EXPECT_LT(style->ScaleRatio().x, style->ScaleRatio().y);
}

}  // namespace
}  // namespace crumple::testing
