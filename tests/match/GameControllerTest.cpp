#include <gtest/gtest.h>

#include <set>

#include "ArenaFixture.h"

namespace crumple::testing {
namespace {

/// An arena with the player's car and some opponents, past the first frame.
struct Match : ArenaFixture {
    /// The player and `opponents` other cars, past the first frame.
    void StartMatch(int opponentCount) {
        // The player is added before the opponents, and the first frame runs only after all of
        // them exist, so the roster size taken in that frame covers everyone.
        player = &AddCar("Player", true);
        for (int i = 0; i < opponentCount; ++i)
            opponents.push_back(&AddCar("Car" + std::to_string(i)));
        app.Frames(1);
    }
    bool WinShown() const { return controller->winMenu->ActiveSelf(); }
    bool FailShown() const { return controller->failMenu->ActiveSelf(); }
    bool LosePanelShown() const {
        // The panel is the parent of the reward text, so the text can be written while the panel
        // stays hidden.
        return controller->loseReward->GetTransform().Parent()->Object().ActiveSelf();
    }

    // Plain pointers to cars that live in the scene; one that a test destroys must not be used
    // again.
    platform::VehicleController* player = nullptr;
    std::vector<platform::VehicleController*> opponents;
};

class GameControllerTest : public ::testing::Test, protected Match {};

TEST_F(GameControllerTest, LiveCounterShowsRosterOverZeroUntilTheEndOfTheFirstFrame) {
    AddCar("Player", true);
    AddCar("A");
    app.Frames(1);
    // The counter was written during the first frame, before the roster size was taken.
    EXPECT_EQ(controller->liveTargets->text, "2 / 0");
    // The total is already right here; only the text lags, and the next frame rewrites it as "2 /
    // 2".
    EXPECT_EQ(controller->all, 2);
    app.Frames(1);
    EXPECT_EQ(controller->liveTargets->text, "2 / 2");
}

TEST_F(GameControllerTest, PlayersEliminationPaysThePlacingReward) {
    struct Case {
        int othersLeft;
        int reward;
        bool panelShown;
    };
    // The reward depends on how many others are still running when the player goes out: one left
    // means second place and 5000, two 2500, three 1000. With four or five left nothing is paid
    // and the panel stays hidden. None left is a draw, which also pays nothing.
    for (Case c : {Case{0, 0, false}, Case{1, 5000, true}, Case{2, 2500, true}, Case{3, 1000, true},
                   Case{4, 0, false}, Case{5, 0, false}}) {
        SCOPED_TRACE(c.othersLeft);
        Match fresh;
        fresh.StartMatch(5);
        int before = fresh.wallet->GetMoney();
        // Five opponents start, so two left means that the first three are put out here.
        for (int i = 0; i < 5 - c.othersLeft; ++i)
            fresh.Eliminate(*fresh.opponents[static_cast<std::size_t>(i)]);
        // With nobody else left, everyone goes out in the same frame, or the player would win.
        if (c.othersLeft > 0)
            fresh.app.Frames(2);
        // With others left, the earlier eliminations have had two frames to settle, so this one is
        // judged against the final count.
        fresh.Eliminate(*fresh.player);
        // Looking at 1.9 s and again at 2.1 s pins the menu delay to about two seconds from both
        // sides.
        fresh.app.RunFor(1.9);
        EXPECT_FALSE(fresh.FailShown());
        fresh.app.RunFor(0.2);
        EXPECT_TRUE(fresh.FailShown());
        EXPECT_EQ(fresh.wallet->GetMoney() - before, c.reward);
        EXPECT_EQ(fresh.controller->loseReward->text, std::to_string(c.reward));
        EXPECT_EQ(fresh.LosePanelShown(), c.panelShown);
        EXPECT_TRUE(fresh.controller->stop);
        EXPECT_FALSE(fresh.WinShown());
    }
}

TEST_F(GameControllerTest, OnlyTheEliminationThatLeavesOneCarWins) {
    StartMatch(3);
    int before = wallet->GetMoney();
    // Three cars remain after this, so even a long wait must bring neither menu nor money.
    Eliminate(*opponents[0]);
    app.RunFor(3);
    EXPECT_FALSE(WinShown());
    EXPECT_EQ(wallet->GetMoney(), before);
    // Both go out in one frame and leave the player alone. The exact gain of 10000 further down
    // shows that the win is paid once, not once per elimination.
    Eliminate(*opponents[1]);
    Eliminate(*opponents[2]);
    app.RunFor(1.9);
    EXPECT_FALSE(WinShown());
    app.RunFor(0.2);
    EXPECT_TRUE(WinShown());
    EXPECT_EQ(wallet->GetMoney() - before, 10000);
    EXPECT_EQ(controller->winReward->text, "10000");
}

TEST_F(GameControllerTest, APlayerOutInTheSameFrameAsAnOpponentNeverWins) {
    // The routines resume in the order the cars went out; both orders must give the same result.
    struct Case {
        const char* name;
        int opponents;  ///< opponents in the match; all but one go out with the player
        bool playerFirst;
        int reward;
        bool panelShown;
    };
    // With two opponents one survives, so the player is second and gets 5000. With one opponent
    // nobody survives, so the result is a draw without reward.
    const Case cases[] = {
        {"player, then an opponent; one opponent left", 2, true, 5000, true},
        {"an opponent, then the player; one opponent left", 2, false, 5000, true},
        {"player, then the last opponent: draw", 1, true, 0, false},
        {"the last opponent, then the player: draw", 1, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Match match;
        match.StartMatch(c.opponents);
        int before = match.wallet->GetMoney();
        if (c.playerFirst)
            match.Eliminate(*match.player);
        match.Eliminate(*match.opponents[0]);
        if (!c.playerFirst)
            match.Eliminate(*match.player);
        // Longer than the menu delay, so a wrongly started win would have shown its menu by now.
        match.app.RunFor(3);
        EXPECT_TRUE(match.FailShown());
        EXPECT_FALSE(match.WinShown());
        EXPECT_EQ(match.LosePanelShown(), c.panelShown);
        EXPECT_EQ(match.wallet->GetMoney() - before, c.reward);
        EXPECT_EQ(match.controller->finalReward, c.reward);
    }
}

TEST_F(GameControllerTest, OnlyTheFirstResultCounts) {
    StartMatch(3);
    // Fixes the result at a reward of 1000, which the later eliminations must leave alone.
    Eliminate(*player);  // 3 left: fourth place
    app.RunFor(3);
    int afterLoss = wallet->GetMoney();
    Eliminate(*opponents[0]);
    Eliminate(*opponents[1]);  // the opponents fight on down to one car
    app.RunFor(3);
    EXPECT_FALSE(WinShown());
    EXPECT_EQ(wallet->GetMoney(), afterLoss);
    EXPECT_EQ(controller->finalReward, 1000);
}

TEST_F(GameControllerTest, LiveCounterKeepsTheCountOfTheDecidedResult) {
    // A car that goes out between the decision and its menu must not change what the menu's
    // screen reads.
    struct Case {
        const char* name;
        bool playerWins;
        const char* counter;
    };
    // Each match has three cars. When both opponents go out one is left, giving "1 / 3"; when the
    // player goes out two are left, giving "2 / 3".
    for (Case c : {Case{"the winner burns out before the win menu", true, "1 / 3"},
                   Case{"an opponent goes out before the fail menu", false, "2 / 3"}}) {
        SCOPED_TRACE(c.name);
        Match match;
        match.StartMatch(2);
        if (c.playerWins) {
            match.Eliminate(*match.opponents[0]);
            match.Eliminate(*match.opponents[1]);
        } else {
            match.Eliminate(*match.player);
        }
        // One second is inside the menu delay: the result is decided but its menu is not up yet.
        match.app.RunFor(1);
        EXPECT_EQ(match.controller->liveTargets->text, c.counter);
        match.Eliminate(c.playerWins ? *match.player : *match.opponents[0]);
        // Brings the total to 2.5 s, past the delay.
        match.app.RunFor(1.5);
        EXPECT_TRUE(c.playerWins ? match.WinShown() : match.FailShown());
        EXPECT_EQ(match.controller->liveTargets->text, c.counter);
        // The roster itself did shrink, which proves that the text was held back rather than that
        // nothing happened.
        EXPECT_LT(match.controller->targets.size(), 2u);
    }
}

TEST_F(GameControllerTest, DoubleScorePaysTheRewardOnceMoreOnlyOnceAndHidesItsControls) {
    auto& winControl = app.Scene().CreateObject("Double", &controller->winMenu->GetTransform());
    auto& failControl = app.Scene().CreateObject("Double", &controller->failMenu->GetTransform());
    controller->doubleRewardControls = {winControl, failControl};
    StartMatch(2);
    Eliminate(*player);  // 2 left: 2500
    int before = wallet->GetMoney();
    // Asked before the result has been paid, it pays nothing and the offer stays open.
    app.RunFor(1);
    controller->DoubleScore();
    EXPECT_EQ(wallet->GetMoney(), before);
    EXPECT_TRUE(winControl.ActiveSelf());
    app.RunFor(2);
    ASSERT_TRUE(FailShown());
    before = wallet->GetMoney();

    controller->DoubleScore();
    EXPECT_EQ(wallet->GetMoney() - before, 2500);
    EXPECT_EQ(controller->winReward->text, "5000");
    EXPECT_EQ(controller->loseReward->text, "5000");
    EXPECT_FALSE(winControl.ActiveSelf());
    EXPECT_FALSE(failControl.ActiveSelf());
    // Every further video finds the reward doubled already: the figure shown is what was paid.
    for (int i = 0; i < 2; ++i)
        controller->DoubleScore();
    EXPECT_EQ(wallet->GetMoney() - before, 2500);
    EXPECT_EQ(controller->loseReward->text, "5000");
}

TEST_F(GameControllerTest, GetRandomEnemyPrunesTheRosterAndNeverPicksTheAskingCar) {
    StartMatch(5);
    // Three entries in a row fail the tests, the last one included.
    opponents[2]->canControl = false;
    opponents[3]->Object().SetActive(false);
    // The last of three ways to become ineligible, after a car without control and an inactive
    // one. The pointer in the list dangles from here on and is not used again.
    app.Scene().DestroyImmediate(opponents[4]->Object());
    std::set<platform::Transform*> picked;
    // Two cars are eligible, so 200 draws make it very unlikely that either is missed by chance.
    for (int i = 0; i < 200; ++i) {
        platform::Transform* t = controller->GetRandomEnemy(*opponents[0]);
        ASSERT_NE(t, nullptr);
        picked.insert(t);
    }
    // The asking car stays on the roster with the player and one opponent; it is only left out of
    // the picks.
    EXPECT_EQ(controller->targets.size(), 3u);
    EXPECT_EQ(picked, (std::set<platform::Transform*>{&player->GetTransform(),
                                                      &opponents[1]->GetTransform()}));
}

TEST_F(GameControllerTest, GetRandomEnemyIsNoneWhenOnlyTheAskingCarIsLeft) {
    StartMatch(0);
    EXPECT_EQ(controller->GetRandomEnemy(*player), nullptr);
    // The first call had a roster holding just the asking car; now it is empty. Both must end with
    // no enemy rather than a search that never finishes.
    controller->targets.clear();
    EXPECT_EQ(controller->GetRandomEnemy(*player), nullptr);
}

}  // namespace
}  // namespace crumple::testing
