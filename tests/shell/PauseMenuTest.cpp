/*
 * Checks that pausing stops game time and swaps the pause button for the menu, and that resuming
 * brings back the earlier time scale. Tests drive it by key, by gamepad or by calling the menu
 * directly, then step frames through ShellFixture. Changes are seen in the time scale, in which
 * canvas objects are active and in whether the scene was reloaded.
 */
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "shell/PauseMenu.h"
#include "shell/Utils.h"

namespace crumple::testing {
namespace {

class PauseMenuTest : public ::testing::Test, public ShellFixture {
protected:
    shell::PauseMenu& Menu() {
        return *game.Scene().Find("Shell")->GetComponent<shell::PauseMenu>();
    }
};

TEST_F(PauseMenuTest, ThePauseKeyFreezesGameTimeUnderTheMenuAndResumesWhereItStopped) {
    Frame();
    EXPECT_FALSE(Shown("Canvas/PauseMenu"));
    EXPECT_TRUE(Shown("Canvas/PauseButton"));

    Tap(platform::Key::Escape);
    EXPECT_TRUE(Shown("Canvas/PauseMenu"));
    EXPECT_FALSE(Shown("Canvas/PauseButton"));
    EXPECT_EQ(game.app.Time().timeScale, 0);
    double frozen = GameTime();
    Frames(120);
    EXPECT_EQ(GameTime(), frozen);

    Tap(platform::Key::Escape);
    EXPECT_FALSE(Shown("Canvas/PauseMenu"));
    EXPECT_EQ(game.app.Time().timeScale, 1);
    Frames(60);
    // Sixty frames are one second, so game time goes on from the frozen value without catching up
    // the two seconds spent paused.
    EXPECT_NEAR(GameTime() - frozen, 1.0, 1e-4);
}

TEST_F(PauseMenuTest, APadsStartButtonPausesAndTheMenuResumesToTheSpeedBefore) {
    game.app.Time().timeScale = 0.5f;  // a slow-motion moment
    platform::Gamepad& pad = input.gamepads.Connect(7, "pad");
    pad.pressed.set(static_cast<std::size_t>(platform::GamepadButton::Start));
    Frame();
    EXPECT_TRUE(Menu().IsPaused());
    pad.pressed.reset();
    Frame();
    EXPECT_TRUE(Menu().IsPaused());  // held, not pressed again
    Menu().Resume();
    EXPECT_EQ(game.app.Time().timeScale, 0.5f);
    EXPECT_FALSE(Shown("Canvas/PauseMenu"));
}

TEST_F(PauseMenuTest, RestartingFromTheMenuClosesItAndReloadsTheSceneAfterTheDelay) {
    Menu().Pause();
    Frame();
    game.Scene().Find("Shell")->GetComponent<shell::Utils>()->LoadScene("Menu");
    Frame();
    EXPECT_FALSE(Shown("Canvas/PauseMenu"));  // the game runs again until the scene changes
    EXPECT_FALSE(Menu().IsPaused());
    // With the frame above, 121 frames or 2.017 s have passed since the request; the next eight
    // bring it to 2.15 s, past the 2.1 s wait.
    Frames(120);
    EXPECT_FALSE(Reloaded());
    Frames(8);
    EXPECT_TRUE(Reloaded());
}

}  // namespace
}  // namespace crumple::testing
