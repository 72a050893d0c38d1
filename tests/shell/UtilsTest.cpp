#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "shell/Utils.h"

namespace crumple::testing {
namespace {

class UtilsTest : public ::testing::Test, public ShellFixture {
protected:
    shell::Utils& Utils() { return *game.Scene().Find("Shell")->GetComponent<shell::Utils>(); }
};

TEST_F(UtilsTest, ASceneChangeAskedForWhilePausedComesAfterTwoPointOneSecondsOfNormalTime) {
    Utils().TimeScale(0);
    Frames(10);
    Utils().LoadScene("Menu");
    EXPECT_EQ(game.app.Time().timeScale, 1);
    Frames(125);  // 2.083 s
    EXPECT_FALSE(Reloaded());
    Frames(2);
    EXPECT_TRUE(Reloaded());
}

TEST_F(UtilsTest, ASceneChangeIsDroppedWhenItsObjectGoesAwayDuringTheWait) {
    Utils().LoadScene("Menu");
    Frames(60);
    game.Scene().Find("Shell")->SetActive(false);
    Frames(120);
    EXPECT_FALSE(Reloaded());
}

TEST_F(UtilsTest, AskingForARewardedVideoWithoutAnAdManagerDoesNothing) {
    Utils().ShowAdsReward(3);
    Frames(200);
    EXPECT_FALSE(Reloaded());
    EXPECT_EQ(game.app.Time().timeScale, 1);
}

}  // namespace
}  // namespace crumple::testing
