#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/script/Script.h"
#include "platform/app/script/ScriptRunner.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"
#include "support/TestApp.h"

namespace crumple::platform {
namespace {

/// Counts what the test scene's controls call.
class Counter : public Component {
public:
    int clicks = 0, presses = 0, releases = 0;
    void Click() { ++clicks; }
    void Press() { ++presses; }
    void Release() { ++releases; }
    // These names are what the scene file's onClick, onPress and onRelease entries refer to, so a
    // rename here must be made there as well.
    static void DescribeOperations(OperationList<Counter>& ops) {
        ops.Operation("Click", &Counter::Click)
            .Operation("Press", &Counter::Press)
            .Operation("Release", &Counter::Release);
    }
};

/// Plays a fight the steps can wait for: a bar draining, a text turning, a rival losing health.
class Drain : public Component {
public:
    // Serves as the tests' clock: the rival's health is computed from it, and the Advance test
    // compares it between two ways of playing.
    int frames = 0;
    void OnFrame() override {
        ++frames;
        SceneObject* go = GetScene().Find("Canvas/Go");
        Image& bar = *go->GetComponent<Image>();
        // The bar starts at 0.25 in the scene file, so six frames leave it at 0.19, the value a
        // failure text below expects.
        bar.fillAmount = bar.fillAmount - 0.01f;
        // The text changes on exactly the 30th frame, half a second into the game, when the rival
        // has lost 30 points.
        if (frames == 30)
            go->GetComponent<Text>()->text = "Done";
    }
};

// One button of 200 × 100 reference pixels at the centre of the screen, and a hidden one.
constexpr const char* SceneFile = R"({"objects": [
  {"name": "Counter", "components": [{"type": "Counter"}]},
  {"name": "Drain", "components": [{"type": "Drain"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Go", "components": [
      {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
       "sizeDelta": [200, 100]},
      {"type": "Text", "text": "Go"}, {"type": "Image", "fillAmount": 0.25},
      {"type": "Button",
       "onClick": {"target": "Counter", "component": "Counter", "operation": "Click"},
       "onPress": {"target": "Counter", "component": "Counter", "operation": "Press"},
       "onRelease": {"target": "Counter", "component": "Counter", "operation": "Release"}}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Button"}]}]}]})";

// Holds one game and its runner at a time. Run replaces both, so counters start from zero with
// each call; a test that must act on the game before or between scripts calls Start and RunStarted
// instead.
class ScriptRunnerTest : public ::testing::Test {
protected:
    ScriptRunnerTest() {
        // Both files must be on disk before Start, which hands the app this folder and loads the
        // scene from it. The settings file is what the expect-setting steps are compared with.
        assets.Write("scenes/Test.json", SceneFile);
        assets.Write("config/crumple/settings.json",
                     R"({"musicVolume": 0.6, "graphicsQuality": "low", "keys": {"Mine": ["M"]}})");
    }

    /// Runs the script in a fresh game on a screen of `screen` pixels; returns the failure, or ""
    /// when it passed.
    std::string Run(const std::string& text, Vec2 screen = {1280, 720}) {
        Start(screen);
        return RunStarted(text);
    }
    void Start(Vec2 screen = {1280, 720}) {
        // The runner was built on the old game's app, so it has to go before that game is
        // replaced.
        runner.reset();
        game = std::make_unique<testing::TestApp>(assets.Path());
        // The scene file names its components by these strings, so both types are registered
        // before LoadSceneNow builds the scene.
        game->app.Registry().Register<Counter>("Counter");
        game->app.Registry().Register<Drain>("Drain");
        ScriptOptions options;
        options.screenSize = screen;
        // Fixed answers let the scripts expect exact values: 250 coins and a hull damage of 0.05.
        options.coins = [](Scene&) { return std::optional<int>(250); };
        options.hullDamage = [](Scene&) { return std::optional<float>(0.05f); };
        options.settingsFile = assets.Path() / "config/crumple/settings.json";
        // A rival hurt one point a frame, and a bystander who never is.
        options.opponentHealth = [](Scene& scene) {
            // After 30 frames the rival stands at 70, a loss of 30 for a mark made at frame 0. The
            // bystander stays at 100, so a failure can show that the largest loss is the one
            // reported, with its owner's name.
            int frames = scene.Find("Drain")->GetComponent<Drain>()->frames;
            return std::map<std::string, int>{{"Rival", 100 - frames}, {"Bystander", 100}};
        };
        // The returned string is the reason for a failure, and an empty one means that the view
        // was set. Only "drone" is refused here; every request is recorded first, refused or not.
        options.camera = [this](Scene&, const std::string& view) {
            views.push_back(view);
            return view == "drone" ? std::string("no such view") : std::string();
        };
        runner = std::make_unique<ScriptRunner>(game->app, std::move(options));
        game->app.LoadSceneNow("Test");
    }
    /// Runs the script in the game Start made.
    std::string RunStarted(const std::string& text) {
        std::istringstream in(text);
        Script script = Script::Parse(in, "t.script");
        std::ostringstream log;
        // A passing run has no failure to report, which becomes an empty string so that tests can
        // compare one plain value.
        return runner->Run(script, log).value_or("");
    }
    // Looks the counter up afresh on each call, because Start builds a new scene and a reference
    // kept from the old one would dangle.
    Counter& Count() { return *game->Scene().Find("Counter")->GetComponent<Counter>(); }

    testing::TempDir assets;
    std::vector<std::string> views;  ///< every view a camera step asked for
    std::unique_ptr<testing::TestApp> game;
    // Declared after the game so that it is destroyed first, the same order that Start keeps by
    // hand.
    std::unique_ptr<ScriptRunner> runner;
};

TEST_F(ScriptRunnerTest, TapsAndDragsLandInReferencePixelsOnEveryScreen) {
    // The button is 200 × 100 around (640, 360), so it covers x 540 to 740 and y 310 to 410: (700,
    // 380) lies on it and (100, 100) does not. The same script must count the same on a wide and
    // on a squarer screen, which holds only if the points are mapped through the canvas rather
    // than taken as screen pixels.
    for (Vec2 screen : {Vec2{1280, 720}, Vec2{2340, 1080}, Vec2{1024, 768}}) {
        ASSERT_EQ(Run("tap 640 360\n"
                      "tap 100 100\n"                // off the button
                      "drag 100 100 700 380 0.25\n"  // slides onto it and lifts there
                      "drag 700 380 100 100 0.25\n"  // slides off before lifting
                      "pinch 640 360 20 300 0.2\n",  // both land on it and spread off
                      screen),
                  "");
        // The clicks come from the two touches that lift on the button: the first tap, and the
        // drag that slides onto it. The drag that leaves and the pinch add presses and releases
        // but no click.
        EXPECT_EQ(Count().clicks, 2) << screen.x;
        EXPECT_EQ(Count().presses, 4) << screen.x;
        EXPECT_EQ(Count().releases, 4) << screen.x;
    }
}

TEST_F(ScriptRunnerTest, ButtonsArePressedAndHeldByPath) {
    // Nothing lets go of the button when the script ends, so the press stays without its release.
    ASSERT_EQ(Run("hold Canvas/Go\nwait 3 frames\n"), "");
    EXPECT_EQ(Count().presses, 1);
    EXPECT_EQ(Count().releases, 0);
    // A new game starts here, so the press from the first script is not in these counts. The three
    // steps make two presses and two releases but a single click.
    ASSERT_EQ(Run("hold Canvas/Go\nrelease Canvas/Go\npress Canvas/Go\n"), "");
    EXPECT_EQ(Count().clicks, 1);
    EXPECT_EQ(Count().presses, 2);
    EXPECT_EQ(Count().releases, 2);
}

TEST_F(ScriptRunnerTest, ExpectationsCheckTextsActiveFlagsCoinsAndTime) {
    // The order matters: the text and fill checks come before any wait, since each frame played
    // lowers the bar. The limit of 0 s is enough for a condition that already holds. Waiting 0.5 s
    // and then 30 frames gives an elapsed time of 1 s, so a frame counts as 1/60 s.
    EXPECT_EQ(Run("expect-text Canvas/Go Go\n"
                  "expect-active Canvas/Hidden false\n"
                  "expect-coins 250\nexpect-coins >= 200\nexpect-coins <= 250\n"
                  "expect-fill Canvas/Go 0.25\nexpect-fill Canvas/Go <= 0.3\n"
                  "expect-hull-damage >= 0.04\nexpect-hull-damage 0.05\n"
                  "wait-until-hull-damage >= 0.05 0\n"
                  "camera closeup:damaged\n"
                  "mark-time\nwait 0.5 s\nwait 30 frames\nexpect-elapsed 1\n"
                  "expect-time-scale 1\n"
                  "expect-setting musicVolume 0.6\nexpect-setting graphicsQuality low\n"
                  "expect-setting keys/Mine [\"M\"]\n"
                  "quit\nexpect-text Canvas/Go Stop\n"),  // nothing runs after quit
              "");
    EXPECT_EQ(views, std::vector<std::string>{"closeup:damaged"});
}

TEST_F(ScriptRunnerTest, AFailureNamesTheStepItsLineAndWhatWasSeen) {
    // The message about a missing setting quotes the full path, which lies in a temporary folder
    // and is known only at run time; that is why the expected failures are std::string.
    const std::filesystem::path settings = assets.Path() / "config/crumple/settings.json";
    struct Case {
        const char* script;
        std::string failure;
    };
    for (Case c : {
             Case{"wait 1 frame\n\nexpect-text Canvas/Go \"Stop\"\n",
                  "step 2 (line 3, expect-text): Canvas/Go reads \"Go\", expected \"Stop\""},
             Case{"expect-active Canvas/Go false\n",
                  "step 1 (line 1, expect-active): Canvas/Go is shown, expected it hidden"},
             Case{"press Canvas/Hidden\n",
                  "step 1 (line 1, press): Canvas/Hidden cannot be "
                  "pressed now (hidden, disabled or not interactable)"},
             Case{"press Canvas/Nowhere\n",
                  "step 1 (line 1, press): no object Canvas/Nowhere in scene Test"},
             Case{"expect-coins > 3\n",
                  "step 1 (line 1, expect-coins): compare with =, >= or <=, not '>'"},
             Case{"expect-coins 251\n",
                  "step 1 (line 1, expect-coins): the wallet holds 250 coins, expected = 251"},
             Case{"expect-fill Canvas/Go >= 0.5\n",
                  "step 1 (line 1, expect-fill): Canvas/Go is filled to 0.25, expected >= 0.5"},
             Case{"expect-hull-damage <= 0.01\n",
                  "step 1 (line 1, expect-hull-damage): the player's hull damage is 0.05, "
                  "expected <= 0.01"},
             Case{"wait-until-hull-damage >= 0.5 0.1\n",
                  "step 1 (line 1, wait-until-hull-damage): the player's hull damage stayed "
                  "0.05 for 0.1 s"},
             Case{"camera drone\n", "step 1 (line 1, camera): no such view"},
             Case{"wreck player\n", "step 1 (line 1, wreck): this game has no cars to wreck"},
             Case{"key Hyper\n", "step 1 (line 1, key): no key named 'Hyper'"},
             Case{"expect-setting musicVolume 0.5\n",
                  "step 1 (line 1, expect-setting): musicVolume is 0.6 in the settings file, "
                  "expected 0.5"},
             Case{"expect-setting keys/Beam [\"E\"]\n",
                  "step 1 (line 1, expect-setting): " + settings.string() + " has no keys/Beam"},
             Case{"screenshot a.png\n",
                  "step 1 (line 1, screenshot): screenshots need "
                  "--offscreen (this run draws nothing)"},
             Case{"gamepad press Start\n",
                  "step 1 (line 1, gamepad): no virtual pad is "
                  "attached (gamepad attach first)"},
             Case{"wait-until-active Canvas/Hidden true 0.5\n",
                  "step 1 (line 1, wait-until-active): Canvas/Hidden was not shown within 0.5 s"},
         }) {
        EXPECT_EQ(Run(c.script), c.failure) << c.script;
    }
}

TEST_F(ScriptRunnerTest, WaitsForAFillATextAndAnOpponentsLossThenFailsWhenTheyDoNotCome) {
    // The marks make the losses exact. The first is taken at frame 0, so the rival has lost 30
    // when the text turns to Done at frame 30. The second makes 70 the new starting point, and ten
    // frames later the loss counts as 10, not 40. The loss at the fill of 0.2 is only bounded from
    // below, since repeated subtraction of 0.01f may reach that value a frame late.
    EXPECT_EQ(Run("mark-health\n"
                  "expect-opponent-hurt 0\n"
                  "wait-until-fill Canvas/Go <= 0.2 1\n"
                  "expect-opponent-hurt >= 5\n"
                  "wait-until-text Canvas/Go Done 1\n"
                  "expect-opponent-hurt 30\n"
                  "mark-health\n"
                  "wait-until-opponent-hurt >= 10 1\n"
                  "expect-opponent-hurt 10\n"),
              "");
    struct Case {
        const char* script;
        const char* failure;
    };
    // The values seen follow from the time limits at 60 frames a second: 0.1 s is 6 frames and
    // lowers the bar from 0.25 to 0.19, and 0.5 s is 30 frames and costs the rival 30 points.
    for (Case c : {
             Case{"wait-until-fill Canvas/Go >= 0.5 0.1\n",
                  "step 1 (line 1, wait-until-fill): Canvas/Go stayed filled to 0.19 for 0.1 s"},
             Case{"wait-until-text Canvas/Go Stop 0.1\n",
                  "step 1 (line 1, wait-until-text): Canvas/Go still reads \"Go\" for 0.1 s"},
             Case{"mark-health\nwait 2 frames\nexpect-opponent-hurt 0\n",
                  "step 3 (line 3, expect-opponent-hurt): the most any opponent lost since "
                  "mark-health is 2 (Rival), expected = 0"},
             Case{"mark-health\nwait-until-opponent-hurt >= 60 0.5\n",
                  "step 2 (line 2, wait-until-opponent-hurt): the most any opponent lost since "
                  "mark-health stayed 30 for 0.5 s"},
             Case{"wait-until-fill Canvas/Go > 0.5\n",
                  "step 1 (line 1, wait-until-fill): compare with =, >= or <=, not '>'"},
         }) {
        EXPECT_EQ(Run(c.script), c.failure) << c.script;
    }
}

TEST_F(ScriptRunnerTest, AVirtualPadIsSeenWhileAttached) {
    ASSERT_EQ(Run("gamepad attach\ngamepad hold Start\n"), "");
    // The pad stays attached after its script has ended, and Start still held down, so the state
    // can be read from the runner between scripts.
    ASSERT_EQ(runner->Input().gamepads.Count(), 1);
    EXPECT_TRUE(runner->Input().gamepads.Active()->IsDown(GamepadButton::Start));
    std::istringstream out("gamepad detach\n");
    std::ostringstream log;
    // Goes to the same runner directly, because the Run helper would make a new game and runner
    // that never had a pad.
    ASSERT_EQ(runner->Run(Script::Parse(out, "t.script"), log).value_or(""), "");
    EXPECT_EQ(runner->Input().gamepads.Count(), 0);
}

TEST_F(ScriptRunnerTest, WaitsForASceneThatTheGameLoadsAndFailsOnOneThatNeverComes) {
    // Written before Start, and with no Drain or Canvas, so the scripts here use only steps that
    // need neither.
    assets.Write("scenes/Other.json", R"({"objects": [{"name": "Counter", "components": [
      {"type": "Counter"}]}]})");
    Start();
    game->app.LoadScene("Other");
    // LoadScene only asks for the change: the first step still finds Test, and the wait plays the
    // frames in which Other takes over.
    EXPECT_EQ(RunStarted("expect-scene Test\nwait-until-scene Other 1\nexpect-scene Other\n"), "");

    // This game is a new one in which nobody asked for Other, so the wait runs into its limit.
    EXPECT_EQ(Run("wait-until-scene Other 0.5\n"),
              "step 1 (line 1, wait-until-scene): scene Other was not loaded within 0.5 s "
              "(still Test)");
}

TEST_F(ScriptRunnerTest, TheGameQuittingEndsTheRunAsAPass) {
    Start();
    game->app.Quit();
    // The scene Nowhere does not exist, so reaching the second step would fail. An empty result
    // shows that the run ended before it and counted as passed.
    EXPECT_EQ(RunStarted("wait 1 frames\nexpect-scene Nowhere\n"), "");
}

TEST_F(ScriptRunnerTest, AdvancePlaysOneFrameAtATimeToTheEndRunWouldReach) {
    // The way a page plays a script: one game frame per call, the steps between frames taken
    // as they come, and the same game and result at the end as Run's.
    for (const char* script : {
             "wait 10 frames\nwait-until-text Canvas/Go Done 1\nexpect-text Canvas/Go Done\n"
             "tap 640 360\nexpect-active Canvas/Hidden false\n",
             "expect-scene Test\nwait 0 frames\nexpect-text Canvas/Go Go\n",
             "wait 3 frames\nwait-until-text Canvas/Go Stop 0.1\nwait 5 frames\n",
             // Waits whose words outlive the call that read them.
             "mark-health\nwait-until-fill Canvas/Go <= 0.2 1\n"
             "wait-until-opponent-hurt >= 40 1\nwait-until-hull-damage >= 0.05 1\n"
             "wait-until-active Canvas/Hidden true 0.1\n",
         }) {
        // Run goes first and gives the reference result. Its counts are copied into plain ints
        // because the Start below destroys the game they come from.
        const std::string failure = Run(script);
        const int frames = game->Scene().Find("Drain")->GetComponent<Drain>()->frames;
        const int clicks = Count().clicks;

        Start();
        std::istringstream in(script);
        std::ostringstream log;
        runner->Start(Script::Parse(in, "t.script"), log);
        // The reference stays valid throughout the loop because none of these scripts loads
        // another scene.
        const Drain& drain = *game->Scene().Find("Drain")->GetComponent<Drain>();
        // A wait plays one frame per call; a tap plays its two (finger down, finger up) in one.
        int calls = 0;
        // before is refreshed after every call, so the check inside sees only the frames of the
        // latest Advance. The bound is two because of the tap.
        for (int before = drain.frames; runner->Advance(); before = drain.frames) {
            ++calls;
            ASSERT_LE(drain.frames, before + 2) << script;
        }
        // Shows that the waits were really spread over calls. The first script waits 30 frames and
        // taps for two, 32 in all, so at least 30 calls are needed; a call that played a whole
        // wait would fall far short.
        EXPECT_GE(calls, frames - 2) << script;
        EXPECT_EQ(drain.frames, frames) << script;
        EXPECT_EQ(Count().clicks, clicks) << script;
        EXPECT_EQ(runner->Result().value_or(""), failure) << script;
        EXPECT_FALSE(runner->Advance()) << "a script that ended stays ended";
    }
    // The loop only compares one way of playing with the other, which would also hold if both
    // reported the wrong text. This pins the actual words.
    EXPECT_EQ(Run("wait 3 frames\nwait-until-text Canvas/Go Stop 0.1\n"),
              "step 2 (line 2, wait-until-text): Canvas/Go still reads \"Go\" for 0.1 s");
}

}  // namespace
}  // namespace crumple::platform
