/*
 * Plays splash scenes through a ScreenFader and checks the fade in, the hold, the fade out and the
 * move to the next scene. LoadSplash writes a scene around the given graphics and loads it;
 * UntilFadeOut then steps frames until the fader's `up` flag drops, and the test looks at what
 * follows. Game time runs on across loads within a test, which matters because a splash at the
 * application's start fades in while a later one is shown at once.
 */
#include <gtest/gtest.h>

#include <string>

#include "match/MatchComponents.h"
#include "platform/scene/DataError.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/ScreenFader.h"
#include "support/TempDir.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

/// A splash scene whose fader leads to "Next", played from the application's start.
class ScreenFaderTest : public ::testing::Test {
protected:
    ScreenFaderTest() : game(assets.Path()) {
        match::RegisterGameComponents(game.app.Registry());
        // Written before any splash is loaded, since a fader naming a scene that is not there is
        // refused at load.
        assets.Write("scenes/Next.json", R"({"objects": [{"name": "Next"}]})");
    }

    /// Loads a splash whose object has `graphics` (JSON components) and a fader with `fader`'s
    /// extra fields.
    void LoadSplash(const std::string& graphics, const std::string& fader = "") {
        // A file of its own for each load: the assets keep a scene file once read.
        std::string name = "Splash" + std::to_string(++splashes);
        // The fader comes after the graphics, so with a single graphic it is component 1. Its
        // extra fields follow the default nextLevelName, and a second nextLevelName among them is
        // the one that counts.
        assets.Write("scenes/" + name + ".json",
                     R"({"objects": [{"name": "Logo", "components": [)" + graphics +
                         R"(, {"type": "ScreenFader", "nextLevelName": "Next")" + fader + "}]}]}");
        game.app.LoadSceneNow(name);
    }
    // Null once "Next" has replaced the splash, because that scene has no Logo.
    shell::ScreenFader* Fader() {
        auto* logo = game.Scene().Find("Logo");
        return logo ? logo->GetComponent<shell::ScreenFader>() : nullptr;
    }
    float ImageAlpha() {
        return game.Scene().Find("Logo")->GetComponent<platform::Image>()->color.a;
    }
    void Frame() { game.app.Frame(1.0f / 60); }
    /// Plays until the fader turns to fading out; returns the game time then.
    double UntilFadeOut() {
        // Fader() is dereferenced on each pass, so `up` has to drop while the splash is still
        // loaded.
        while (Fader()->up)
            Frame();
        return game.app.Time().Time();
    }

    TempDir assets;
    TestApp game;
    int splashes = 0;
};

TEST_F(ScreenFaderTest, TheFirstSceneFadesInHoldsForItsDelayAndGoesOnInOneFrame) {
    LoadSplash(R"({"type": "Image", "color": [1, 0, 0, 1]})");
    // The scene's red is already gone before the first frame: the image starts white and fully
    // transparent.
    EXPECT_EQ(game.Scene().Find("Logo")->GetComponent<platform::Image>()->color,
              (platform::Color{1, 1, 1, 0}));
    Frame();
    EXPECT_GT(ImageAlpha(), 0);
    EXPECT_LT(ImageAlpha(), 0.1f);
    // Full alpha is due at 2/3 s, the 40th frame. The small margin keeps rounding in the summed
    // time from adding one more.
    while (game.app.Time().Time() < 2.0 / 3.0 - 1e-6)
        Frame();
    EXPECT_EQ(ImageAlpha(), 1);

    double fadeOut = UntilFadeOut();
    EXPECT_NEAR(fadeOut, 5.0, 1.0 / 60 + 1e-6);
    EXPECT_EQ(ImageAlpha(), 1);  // held up to the last frame
    // A single frame after the turn is enough to finish the fade and change the scene.
    Frame();
    EXPECT_EQ(game.Scene().Name(), "Next");
}

TEST_F(ScreenFaderTest, AnImageATextOrBothLeadToTheNextSceneTogether) {
    const std::string cases[] = {R"({"type": "Image"})",
                                 R"({"type": "Text", "text": "CRUMPLE", "color": [1, 0.5, 0, 1]})",
                                 R"({"type": "Image"}, {"type": "Text", "text": "CRUMPLE"})"};
    for (const std::string& graphics : cases) {
        SCOPED_TRACE(graphics);
        LoadSplash(graphics);
        if (auto* text = game.Scene().Find("Logo")->GetComponent<platform::Text>()) {
            EXPECT_EQ(text->color.a, 0);
            Frame();
            EXPECT_GT(text->color.a, 0);
        }
        UntilFadeOut();
        Frame();
        EXPECT_EQ(game.Scene().Name(), "Next");
    }
}

TEST_F(ScreenFaderTest, ATextKeepsItsOwnColourThroughTheFade) {
    // Moves the clock on before the splash loads, so that its text is opaque after one frame.
    game.RunFor(1);  // a later scene: shown at once
    LoadSplash(R"({"type": "Text", "color": [1, 0.5, 0.25, 1]})", R"(, "nextLevelName": "")");
    auto& text = *game.Scene().Find("Logo")->GetComponent<platform::Text>();
    Frame();
    EXPECT_EQ(text.color.a, 1);
    for (int i = 0; i < 120; ++i)
        Frame();
    // The expected bytes are rounded down: 0.5 × 255 = 127.5 gives 127, and 0.25 × 255 = 63.75
    // gives 63.
    EXPECT_EQ(platform::Color32::From(text.color), (platform::Color32{255, 127, 63, 255}));
}

TEST_F(ScreenFaderTest, WithoutANextSceneTheGraphicFadesOutAndTheSceneStays) {
    LoadSplash(R"({"type": "Image"})", R"(, "nextLevelName": "")");
    UntilFadeOut();
    game.RunFor(2);
    EXPECT_EQ(game.Scene().Name(), "Splash1");
    EXPECT_EQ(ImageAlpha(), 0);
}

TEST_F(ScreenFaderTest, OnlyAnAlphaOfTwoIn255OrLessCountsAsFaded) {
    struct Case {
        int alpha;
        bool faded;
    };
    // With colorWhite's alpha at 3 the splash is still there half a second after the fade-out
    // begins; at 2 "Next" has replaced it. The two cases pin the limit from both sides.
    for (Case c : {Case{3, false}, Case{2, true}}) {
        SCOPED_TRACE(c.alpha);
        LoadSplash(R"({"type": "Image"})",
                   R"(, "colorWhite": [255, 255, 255, )" + std::to_string(c.alpha) + "]");
        UntilFadeOut();
        game.RunFor(0.5);
        EXPECT_EQ(game.Scene().Name() == "Next", c.faded);
    }
}

TEST_F(ScreenFaderTest, BadColoursInTheSceneAreDataErrors) {
    // In turn: a channel missing, a value above 255, and a fraction where the fader wants whole
    // numbers from 0 to 255, unlike the 0 to 1 colours of Image and Text.
    for (const char* colour : {"[255, 255, 255]", "[0, 0, 0, 256]", "[0.5, 0, 0, 1]"}) {
        EXPECT_THROW(
            LoadSplash(R"({"type": "Image"})", std::string(R"(, "colorBlack": )") + colour),
            platform::DataError)
            << colour;
    }
}

// Once faded out, a name that loads nothing would be asked for on every frame, for good.
TEST_F(ScreenFaderTest, ANextSceneThatIsNotThereIsRefusedAtLoad) {
    // The last two would lead to the existing Next.json if read as paths, from the scenes folder
    // and from the asset root. They are refused all the same: a scene goes by its plain name.
    for (const char* name : {"Nowhere", "../scenes/Next", "scenes/Next"}) {
        try {
            LoadSplash(R"({"type": "Image"})",
                       std::string(R"(, "nextLevelName": ")") + name + "\"");
            ADD_FAILURE() << name << " was accepted";
        } catch (const platform::DataError& e) {
            // EXPECT_THROW would show only the type; catching the error lets the test check that
            // it points at the field and names the scene.
            EXPECT_EQ(e.JsonPath(), "/objects/0/components/1/nextLevelName") << name;
            EXPECT_NE(e.Reason().find(std::string("no scene '") + name), std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
}  // namespace crumple::testing
