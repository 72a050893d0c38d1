/*
 * Drives the reward pot and the announcer of the arena through simulated time and checks what
 * reaches the wallet, the text and the music source. Both wait one second after the latest call,
 * so the tests step to just before and just after a deadline. Payments are measured against a
 * wallet balance read in the constructor, after one frame has run.
 */
#include <gtest/gtest.h>

#include "ArenaFixture.h"
#include "platform/ui/Animator.h"

namespace crumple::testing {
namespace {

class RewardTest : public ::testing::Test, protected ArenaFixture {
protected:
    RewardTest() {
        reward->moneyTxt->Object().AddComponent<platform::Animator>();
        app.Frames(1);
        start = wallet->GetMoney();
    }
    int Paid() const { return wallet->GetMoney() - start; }
    bool TextShown() const { return reward->moneyTxt->Object().ActiveSelf(); }

    int start = 0;
};

TEST_F(RewardTest, APaymentComesOneSecondAfterTheHitAndShowsForOneSecond) {
    reward->AddReward(300);
    app.RunFor(0.95);
    EXPECT_EQ(Paid(), 0);
    app.RunFor(0.1);
    EXPECT_EQ(Paid(), 300);
    EXPECT_TRUE(TextShown());
    EXPECT_EQ(reward->moneyTxt->text, "+ 300");
    EXPECT_EQ(reward->moneyTxt->Object().GetComponent<platform::Animator>()->playCount, 1);
    app.RunFor(0.9);
    EXPECT_TRUE(TextShown());
    app.RunFor(0.15);
    EXPECT_FALSE(TextShown());
}

// The second hit restarts the wait, so 1.1 s after it the whole pot is paid: 5000 + 3000 = 8000,
// the cap.
TEST_F(RewardTest, ABurstIsPaidOnceAfterItsLastHitAndCapped) {
    EXPECT_EQ(reward->AddReward(5000), 5000);
    app.RunFor(0.5);
    EXPECT_EQ(reward->AddReward(5000), 3000) << "it answers what the cap left of the reward";
    app.RunFor(1.1);
    EXPECT_EQ(Paid(), 8000);

    start = wallet->GetMoney();
    // Hits 0.9 s apart keep postponing the payment for 4.5 s; the extra 0.2 s puts the last one
    // 1.1 s back.
    for (int i = 0; i < 5; ++i) {
        reward->AddReward(1000);
        app.RunFor(0.9);
        EXPECT_EQ(Paid(), 0);
    }
    app.RunFor(0.2);
    EXPECT_EQ(Paid(), 5000);
}

TEST_F(RewardTest, ANegativeRewardNeverTakesThePotBelowZero) {
    reward->AddReward(100);
    // The return value is the change really applied: a pot of 100 can lose 100, not 500.
    EXPECT_EQ(reward->AddReward(-500), -100);
    EXPECT_EQ(reward->money, 0);
    EXPECT_EQ(reward->AddReward(2147483647), match::Reward::MaxReward);
    EXPECT_EQ(reward->money, match::Reward::MaxReward);
}

TEST_F(RewardTest, TheHideCountdownWaitsWhileSomethingElseHidesTheText) {
    reward->AddReward(300);
    app.RunFor(1.05);
    // About 0.95 s of display time is left here. It must survive three hidden seconds and run out
    // after the text is back.
    reward->moneyTxt->Object().SetActive(false);
    app.RunFor(3);
    EXPECT_GT(reward->delayOff, 0);
    reward->moneyTxt->Object().SetActive(true);
    app.RunFor(1.05);
    EXPECT_FALSE(TextShown());
}

TEST_F(RewardTest, AnouncerPlaysOneLineOneSecondAfterTheLastOfABurst) {
    auto clip = std::make_shared<platform::AudioClip>();
    clip->sampleRate = 100;
    // 100 frames at 100 Hz last one second, so the final two-second run would reveal a repeat.
    clip->channels = 1;
    clip->frames = 100;
    announcer->playlist = {clip};
    auto& music = *announcer->music;
    for (int i = 0; i < 3; ++i) {
        announcer->Play();
        app.RunFor(0.2);
    }
    EXPECT_EQ(music.PlayCount(), 0);
    app.RunFor(0.75);  // 0.95 s after the third call
    EXPECT_EQ(music.PlayCount(), 0);
    app.RunFor(0.1);
    EXPECT_EQ(music.PlayCount(), 1);
    EXPECT_EQ(music.clip, clip);
    app.RunFor(2);
    EXPECT_EQ(music.PlayCount(), 1);
}

}  // namespace
}  // namespace crumple::testing
