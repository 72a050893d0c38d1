/*
 * Checks the options at three depths. Plain functions are tested first: stepping one setting and
 * reading its text, then binding a key and seeing which action loses it. The fixture then runs the
 * shipped options screen in a small scene, where clicks and key taps pass through the interface
 * frame by frame. Results are read in three places: the texts on the screen, the settings file
 * loaded anew, and the list of settings handed to the apply callback.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "match/MatchComponents.h"
#include "platform/app/InputSystem.h"
#include "platform/app/PlayerSettings.h"
#include "platform/input/InputState.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "shell/KeyBindingRow.h"
#include "shell/OptionRow.h"
#include "shell/OptionsMenu.h"
#include "support/TempDir.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

using platform::InputAction;
using platform::Key;
using platform::Settings;
using shell::OptionField;

TEST(OptionStepTest, EachSettingStepsWithinItsRangeFromWhereverTheFileLeftIt) {
    struct Case {
        OptionField field;
        // Changes the default settings before the step; an empty one steps from the default
        // itself.
        void (*set)(Settings&);
        int direction;
        const char* shown;  // after the step
    };
    // Values outside the range end at its nearest limit: a touch size of 2 stepped up shows 150 %,
    // and 0.5 stepped down shows 75 %. Inside it, 1.1 stepped down goes to 100 %, the next step
    // below, and not to 85 %.
    const Case cases[] = {
        {OptionField::MusicVolume, [](Settings& s) { s.musicVolume = 0.8f; }, -1, "70 %"},
        {OptionField::MusicVolume, [](Settings& s) { s.musicVolume = 1; }, 1, "100 %"},
        {OptionField::EffectsVolume, [](Settings& s) { s.effectsVolume = 0; }, -1, "0 %"},
        // Between the steps (written by hand): onto the grid, not 0.1 past the odd value.
        {OptionField::EffectsVolume, [](Settings& s) { s.effectsVolume = 0.33f; }, 1, "40 %"},
        {OptionField::TouchControlsSize, [](Settings& s) { s.touchControlsSize = 1; }, 1, "125 %"},
        {OptionField::TouchControlsSize, [](Settings& s) { s.touchControlsSize = 1.1f; }, -1,
         "100 %"},
        {OptionField::TouchControlsSize, [](Settings& s) { s.touchControlsSize = 2; }, 1, "150 %"},
        {OptionField::TouchControlsSize, [](Settings& s) { s.touchControlsSize = 0.5f; }, -1,
         "75 %"},
        {OptionField::CameraShake, [](Settings&) {}, -1, "Off"},
        {OptionField::TouchControls, [](Settings&) {}, 1, "On"},
        {OptionField::GraphicsQuality, [](Settings&) {}, 1, "Low"},
        {OptionField::GraphicsQuality, [](Settings& s) { s.graphicsQuality = "low"; }, -1, "High"},
        {OptionField::Fullscreen, [](Settings&) {}, 1, "On"},
        {OptionField::Resolution, [](Settings&) {}, 1, "1366 \u00d7 768"},
        {OptionField::Resolution, [](Settings&) {}, -1, "1280 \u00d7 720"},
        // A size off the list steps to its neighbour that way.
        {OptionField::Resolution,
         [](Settings& s) {
             // Not a listed size, so stepping down has to pick the closest smaller one, 1600 ×
             // 900.
             s.width = 1700;
             s.height = 1000;
         },
         -1, "1600 \u00d7 900"},
        {OptionField::Resolution,
         [](Settings& s) {
             // Already the largest, so a step up leaves it as it is.
             s.width = 3840;
             s.height = 2160;
         },
         1, "3840 \u00d7 2160"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so no case depends on what an earlier one set.
        Settings s;
        c.set(s);
        shell::StepOption(c.field, s, c.direction);
        EXPECT_EQ(shell::OptionText(c.field, s), c.shown) << c.shown;
    }
}

// All steps work on the same bindings, so their order matters: each expectation builds on what the
// binds before it left. `BindFirstKey` returns the action that lost the key, or nothing if the key
// was free or already the action's own.
TEST(KeyBindingTest, ABoundKeyTakesTheFirstPlaceAndLeavesTheActionItCameFrom) {
    platform::KeyBindings keys;
    // Up gives way to I; W stays beside it.
    EXPECT_EQ(shell::BindFirstKey(keys, InputAction::Throttle, Key::I), std::nullopt);
    EXPECT_EQ(keys.KeysFor(InputAction::Throttle), (std::vector<Key>{Key::I, Key::W}));
    EXPECT_EQ(keys.ActionOf(Key::Up), std::nullopt);
    // S was the brake's: the brake keeps Down only, and is named.
    EXPECT_EQ(shell::BindFirstKey(keys, InputAction::Throttle, Key::S), InputAction::Brake);
    EXPECT_EQ(keys.KeysFor(InputAction::Throttle), (std::vector<Key>{Key::S, Key::W}));
    EXPECT_EQ(shell::KeysText(keys, InputAction::Brake), "Down");
    // Its own second key moves to the front without a duplicate.
    EXPECT_EQ(shell::BindFirstKey(keys, InputAction::Throttle, Key::W), std::nullopt);
    // S, first until now, is replaced as any first key is, and W has left the second place, so one
    // key remains.
    EXPECT_EQ(keys.KeysFor(InputAction::Throttle), std::vector<Key>{Key::W});
    // The handbrake's only key: it has none left.
    EXPECT_EQ(shell::BindFirstKey(keys, InputAction::Mine, Key::Space), InputAction::Handbrake);
    // An action may end up without keys; its text is then "none", and it can be bound again as
    // below.
    EXPECT_EQ(shell::KeysText(keys, InputAction::Handbrake), "none");
    EXPECT_EQ(shell::BindFirstKey(keys, InputAction::Handbrake, Key::H), std::nullopt);
    EXPECT_EQ(keys.KeysFor(InputAction::Handbrake), std::vector<Key>{Key::H});
}

/// A menu scene with the game's own options screen, the player's settings saved in a file of
/// the test's, and the keys the test presses going through the interface as in a window.
class OptionsScreenTest : public ::testing::Test {
protected:
    // The order counts: the component types, the copied template and the scene setup must all be
    // in place before the scene is loaded on the last line.
    OptionsScreenTest() : game(assets.Path()) {
        match::RegisterGameComponents(game.app.Registry());
        std::filesystem::create_directories(assets.Path() / "templates/ui");
        // The game here reads its assets from the temporary folder, so the shipped screen is
        // copied in. The paths the tests look up are therefore those of the real template.
        std::filesystem::copy_file(
            std::filesystem::path(CRUMPLE_ASSET_DIR) / "templates/ui/Options.json",
            assets.Path() / "templates/ui/Options.json");
        game.app.AddSceneSetup([this](platform::Scene& scene) {
            scene.AddSystem<platform::InputSystem>(input);
            scene.AddSystem<platform::SettingsSystem>(player);
        });
        // Records each applied state in place of a real window or mixer, so tests can count the
        // changes and look at the last one.
        player.SetApply([this](const Settings& s) { applied.push_back(s); });
        assets.Write("scenes/Menu.json", R"({"objects": [
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Options", "components": [
              {"type": "OptionsMenu", "screen": "templates/ui/Options"}]}]}]})");
        game.app.LoadSceneNow("Menu");
    }

    // Runs one frame in a fixed order. Input begins first, so a key pressed just before the call
    // counts in this frame; the layout comes before the input is handled, so that works on current
    // rectangles.
    void Frame() {
        input.BeginFrame();
        auto* ui = game.Scene().GetSystem<platform::UiSystem>();
        ui->Layout();
        ui->HandleInput(input);
        game.app.Frame(1.0f / 60);
    }
    // Holds the key for one frame and lets it go in the next, so that a second tap of the same key
    // is a new press.
    void Tap(Key key) {
        input.keys.Press(key);
        Frame();
        input.keys.Release(key);
        Frame();
    }
    // Clicks the button directly, without a pointer or the focus, then runs a frame so the effects
    // show. The path starts below the screen's panel.
    void Press(const std::string& path) {
        Screen("Panel/" + path).GetComponent<platform::Button>()->Click();
        Frame();
    }
    // An empty path gives the screen itself. The object is dereferenced unchecked, so the path
    // must exist in the template.
    platform::SceneObject& Screen(const std::string& path = "") {
        return *game.Scene().Find("Canvas/Options/Screen" + (path.empty() ? "" : "/" + path));
    }
    std::string Shown(const std::string& path) {
        return Screen("Panel/" + path).GetComponent<platform::Text>()->text;
    }
    shell::OptionsMenu& Menu() {
        return *game.Scene().Find("Canvas/Options")->GetComponent<shell::OptionsMenu>();
    }
    // Reads the file again each time, so a test sees what was written and not what the player
    // object holds in memory.
    Settings Saved() {
        platform::Log quiet;
        return platform::LoadSettings(file, quiet);
    }

    // Declared first because `file` and `game` are built from its path; it is also destroyed last,
    // after everything that uses the folder.
    TempDir assets;
    std::filesystem::path file = assets.Path() / "config" / "crumple" / "settings.json";
    platform::Log log;
    // Before the game, whose scene reaches them until it closes.
    platform::PlayerSettings player{Settings{}, file, log};
    std::vector<Settings> applied;
    platform::InputState input;
    TestApp game;
};

// The settings are changed while the screen is closed, so the values shown prove that opening
// reads the current ones.
TEST_F(OptionsScreenTest, OpensWithTheSettingsAndOnlyTheWindowRowsTheWindowHas) {
    EXPECT_FALSE(Screen().ActiveSelf());
    Settings s;
    s.musicVolume = 0.3f;
    s.keys.Rebind(InputAction::Nitro, {Key::N});
    player.Change(s);
    player.windowModes = false;  // a page
    Menu().Open();
    Frame();
    EXPECT_TRUE(Menu().IsOpen());
    EXPECT_EQ(Shown("Music/Value"), "30 %");
    EXPECT_EQ(Shown("Keys/Nitro/Key/Label"), "N");
    EXPECT_FALSE(Screen("Panel/Fullscreen").ActiveSelf());
    EXPECT_FALSE(Screen("Panel/Resolution").ActiveSelf());
    EXPECT_TRUE(Screen("Panel/TouchSize").ActiveSelf());

    Tap(Key::Escape);
    EXPECT_FALSE(Menu().IsOpen());
    // Changed between two openings: the window rows must be decided at each opening, not once when
    // the screen is built.
    player.windowModes = true;
    Menu().Open();
    EXPECT_TRUE(Screen("Panel/Fullscreen").ActiveSelf());
}

TEST_F(OptionsScreenTest, EachStepIsSavedAndAppliedAtOnce) {
    Menu().Open();
    Frame();
    // Drops anything applied up to here, so the counts below cover the presses alone.
    applied.clear();
    Press("Effects/Less");
    Press("TouchSize/More");
    EXPECT_EQ(Shown("Effects/Value"), "90 %");
    EXPECT_FLOAT_EQ(Saved().effectsVolume, 0.9f);
    EXPECT_FLOAT_EQ(Saved().touchControlsSize, 1.25f);
    // One call for each press. The last one still carries the effects volume of the first, so the
    // second step was added to it and did not replace it.
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_FLOAT_EQ(applied.back().effectsVolume, 0.9f);
    // A step that changes nothing (already at the top) writes nothing either.
    Press("Music/More");
    Press("Music/More");
    Press("Music/More");
    // Two more than before: of the three presses two raise the volume, and the third finds it at
    // 100 %.
    EXPECT_EQ(applied.size(), 4u);
}

TEST_F(OptionsScreenTest, AKeyIsBoundByPressingItEvenAMenuKeyAndEscapeOnlyCancels) {
    Menu().Open();
    // Set before the frame, so that a button holds the focus, as it would for someone using the
    // keys.
    input.menuFocusShown = true;
    Frame();
    auto* ui = game.Scene().GetSystem<platform::UiSystem>();
    platform::Button* focused = ui->FocusedButton();
    // If nothing had the focus, the comparison after the tap would match null with null and prove
    // nothing.
    ASSERT_NE(focused, nullptr);

    Press("Keys/Throttle/Key");
    EXPECT_EQ(Shown("Keys/Throttle/Key/Label"), "press a key");
    // Down is a menu key and the brake's: here it is the throttle's new key, and the focus
    // stays where it was.
    Tap(Key::Down);
    EXPECT_EQ(ui->FocusedButton(), focused);
    // Down takes the place of Up, the throttle's first key, while W keeps the second. The brake
    // loses Down and is left with S.
    EXPECT_EQ(Shown("Keys/Throttle/Key/Label"), "Down, W");
    EXPECT_EQ(Shown("Keys/Brake/Key/Label"), "S");
    EXPECT_EQ(Shown("Status"), "Down was Brake's key");
    EXPECT_EQ(Saved().keys.KeysFor(InputAction::Throttle), (std::vector<Key>{Key::Down, Key::W}));

    // Escape while listening stops listening and binds nothing; the next one leaves.
    Press("Keys/Beam/Key");
    Tap(Key::Escape);
    EXPECT_TRUE(Menu().IsOpen());
    EXPECT_EQ(Shown("Keys/Beam/Key/Label"), "E");
    // The message about the brake's key is gone too, so the status does not outlive the bind it
    // spoke of.
    EXPECT_EQ(Shown("Status"), "");
    EXPECT_EQ(player.Current().keys.KeysFor(InputAction::Beam), std::vector<Key>{Key::E});
    // Nothing is listening for a key any more, so the same key now closes the menu.
    Tap(Key::Escape);
    EXPECT_FALSE(Menu().IsOpen());
}

}  // namespace
}  // namespace crumple::testing
