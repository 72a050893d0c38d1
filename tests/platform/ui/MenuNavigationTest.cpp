#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/input/InputState.h"
#include "platform/ui/Button.h"

namespace crumple::testing {
namespace {

using platform::Button;
using platform::InputAction;
using platform::Key;

std::string At(int x, int y, int w = 100, int h = 60) {
    return R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
               "anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [)" +
           std::to_string(w) + ", " + std::to_string(h) + "]}";
}

/// A button at (x, y) whose click names it to the probe; `extra` adds fields to its Button.
std::string Control(const std::string& name, int x, int y, const std::string& extra = "",
                    const std::string& active = "true") {
    return R"({"name": ")" + name + R"(", "active": )" + active + R"(, "components": [)" +
           At(x, y) + R"(, {"type": "Button", "onClick": {"target": "Ui/Probe",
             "component": "Probe", "operation": "SetName", "argument": ")" +
           name + "\"}" + extra + "}]}";
}

// A menu of two rows, with a disabled control (C) and a hidden one (E), a back control under
// them, a hold control at the right, an inner panel that covers the screen when shown, and a
// HUD control outside every panel.
//
//     A   B   C(disabled)          Hold
//     D  (E)  F
//         Back
std::string Scene(const std::string& menuFields) {
    return R"({"name": "Ui", "components": [{"type": "Canvas"}], "children": [
        {"name": "Probe", "components": [{"type": "Probe"}]},
        {"name": "Hud", "components": [)" +
           At(1100, 600) + R"(, {"type": "Button"}]},
        {"name": "Menu", "components": [)" +
           At(0, 0, 1280, 720) + R"(, {"type": "MenuPanel")" + menuFields + R"(}], "children": [)" +
           Control("A", 100, 100) + "," + Control("B", 300, 100) + "," +
           Control("C", 500, 100, R"(, "interactable": false)") + "," + Control("D", 100, 300) +
           "," + Control("E", 300, 300, "", "false") + "," + Control("F", 500, 300) + "," +
           Control("Back", 300, 500) + "," + R"({"name": "Hold", "components": [)" + At(900, 100) +
           R"(, {"type": "Button",
                "onPress": {"target": "Ui/Probe", "component": "Probe", "operation": "SetFlag", "argument": true},
                "onRelease": {"target": "Ui/Probe", "component": "Probe", "operation": "SetFlag", "argument": false}}]},
            {"name": "Inner", "active": false, "components": [)" +
           At(0, 0, 1280, 720) + R"(, {"type": "Image", "raycastTarget": true},
                {"type": "MenuPanel", "backButton": "Ui/Menu/Inner/Close"}], "children": [)" +
           Control("Close", 600, 600) + "," + Control("Other", 800, 600) + R"(]}]}]})";
}

class MenuNavigationTest : public ::testing::Test {
protected:
    void Load(const std::string& menuFields = R"(, "backButton": "Ui/Menu/Back")") {
        ui.Load(Scene(menuFields));
        Frame();
    }
    /// One frame of input as the game's loop hands it over: touches, then keys and pads.
    void Frame() {
        input.BeginFrame();
        ui.Ui().HandleInput(input);
        ui.Ui().Layout();
    }
    void Tap(Key key) {
        input.keys.Press(key);
        Frame();
        input.keys.Release(key);
    }
    std::string Focus() {
        const Button* b = ui.Ui().FocusedButton();
        return b ? b->Object().name : "none";
    }
    std::vector<std::string>& Calls() { return ui.Get<Probe>("Ui/Probe").calls; }
    void Show(const char* path, bool shown) {
        ui.app.Scene().Find(path)->SetActive(shown);
        ui.Ui().Layout();
    }

    UiFixture ui;
    platform::InputState input;
};

TEST_F(MenuNavigationTest, ArrowsMoveToTheNearestUsableControlThatWayAndStopAtTheEdges) {
    Load();
    EXPECT_EQ(Focus(), "none");  // nobody used a key yet
    Tap(Key::Down);              // shows the focus on the first control, without moving it
    EXPECT_EQ(Focus(), "A");
    struct Move {
        Key key;
        const char* to;
    };
    // C is disabled and E hidden: moves pass over them. At the edges the focus stays.
    const Move moves[] = {{Key::Right, "B"},  {Key::Right, "F"}, {Key::Down, "Back"},
                          {Key::Left, "D"},   {Key::Up, "A"},    {Key::Left, "A"},
                          {Key::Up, "A"},     {Key::D, "B"},     {Key::S, "Back"},
                          {Key::Down, "Back"}};
    for (const Move& m : moves) {
        Tap(m.key);
        EXPECT_EQ(Focus(), m.to) << "after " << platform::KeyName(m.key);
    }
    EXPECT_TRUE(Calls().empty());
}

TEST_F(MenuNavigationTest, ConfirmClicksTheFocusedControlAndHoldsHoldControls) {
    Load(R"(, "firstSelected": "Ui/Menu/F")");
    Tap(Key::Enter);  // while hidden it only shows the focus
    EXPECT_EQ(Focus(), "F");
    EXPECT_TRUE(Calls().empty());
    Tap(Key::Enter);
    EXPECT_TRUE(Calls().empty());  // down, and clicked on letting go as a tap would
    Frame();
    EXPECT_EQ(Calls(), std::vector<std::string>{"SetName F"});

    // Onto the hold control: it stays down while Space is held and lets go with it.
    Calls().clear();
    Tap(Key::Right);
    EXPECT_EQ(Focus(), "Hold");
    input.keys.Press(Key::Space);
    Frame();
    Frame();
    EXPECT_TRUE(ui.Get<Button>("Ui/Menu/Hold").IsPressed());
    input.keys.Release(Key::Space);
    Frame();
    EXPECT_FALSE(ui.Get<Button>("Ui/Menu/Hold").IsPressed());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SetFlag true", "SetFlag false"}));
}

TEST_F(MenuNavigationTest, BackPressesTheNamedControlAndTakesTheKeyFromThePause) {
    Load();
    input.keys.Press(Key::Escape);
    Frame();
    EXPECT_EQ(Calls(), std::vector<std::string>{"SetName Back"});
    EXPECT_FALSE(input.WasPressed(InputAction::Pause));  // consumed: it must not pause again
    input.keys.Release(Key::Escape);

    // A panel without a back control leaves the key to the game.
    Show("Ui/Menu/Inner", true);
    Show("Ui/Menu/Inner/Close", false);
    Calls().clear();
    input.keys.Press(Key::Escape);
    Frame();
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(input.WasPressed(InputAction::Pause));
}

TEST_F(MenuNavigationTest, AnInnerPanelKeepsTheFocusAndGivesItBackWhereItWasWhenClosed) {
    Load();
    Tap(Key::Down);
    Tap(Key::Right);
    EXPECT_EQ(Focus(), "B");
    Show("Ui/Menu/Inner", true);
    Frame();
    EXPECT_EQ(Focus(), "Close");
    for (Key k : {Key::Left, Key::Up, Key::Right, Key::Right})
        Tap(k);
    EXPECT_EQ(Focus(), "Other");  // never out to the controls behind it
    Tap(Key::Escape);
    EXPECT_EQ(Calls(), std::vector<std::string>{"SetName Close"});
    Show("Ui/Menu/Inner", false);
    Frame();
    EXPECT_EQ(Focus(), "B");  // back where it was

    // With no panel shown there is no focus at all: the HUD's controls keep their keys.
    Show("Ui/Menu", false);
    Tap(Key::Down);
    Tap(Key::Enter);
    EXPECT_EQ(Focus(), "none");
    EXPECT_EQ(Calls().size(), 1u);
}

TEST_F(MenuNavigationTest, ATouchHidesTheFocusAndTheNextKeyShowsItWhereItWas) {
    Load();
    Tap(Key::Down);
    Tap(Key::Right);
    input.touches.FingerDown(1, {20, 20});
    Frame();
    EXPECT_EQ(Focus(), "none");
    input.touches.FingerUp(1, {20, 20});
    Frame();
    Tap(Key::Enter);  // shows it, presses nothing
    EXPECT_EQ(Focus(), "B");
    EXPECT_TRUE(Calls().empty());
    input.PointerMoved();  // so does a mouse move
    Frame();
    EXPECT_EQ(Focus(), "none");
}

TEST_F(MenuNavigationTest, AHeldDirectionRepeatsAfterADelayButNotOneHeldBeforeThePanelShowed) {
    Load();
    Show("Ui/Menu", false);
    input.menuFocusShown = true;
    input.keys.Press(Key::Right);  // held while driving, then the menu comes up
    Frame();
    Show("Ui/Menu", true);
    for (int i = 0; i < 60; ++i) {
        ui.app.Frames(1);
        Frame();
    }
    EXPECT_EQ(Focus(), "A");
    input.keys.Release(Key::Right);
    Frame();

    auto held = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            ui.app.Frames(1);
            Frame();
        }
    };
    input.keys.Press(Key::Right);
    Frame();
    EXPECT_EQ(Focus(), "B");
    held(0.3f);
    EXPECT_EQ(Focus(), "B");  // not yet
    held(0.2f);
    EXPECT_EQ(Focus(), "F");  // repeated once, past the delay
    held(0.2f);
    EXPECT_EQ(Focus(), "Hold");
}

}  // namespace
}  // namespace crumple::testing
