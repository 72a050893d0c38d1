/*
 * Plays whole six-car matches with real physics and checks them twice: an observer inspects the
 * cars after each frame, then the finished report is compared with itself and with the reward
 * table. `PlayCheckedMatch` produces the report and `ExpectHonestResult` tests its sums. The tests
 * add what needs several matches: equal seeds give equal results, and a player who is out places
 * by the cars left after that frame. No test fixes who wins, so a change in the physics may change
 * a match without breaking these rules.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "combat/CarHealth.h"
#include "match/GameController.h"
#include "match/MatchComponents.h"
#include "match/MatchRunner.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

/// Plays one seeded six-car match in the real arena with real physics, checking after every
/// frame what must always hold.
match::MatchReport PlayCheckedMatch(std::uint64_t seed, int carIndex = 0) {
    TestApp app(CRUMPLE_ASSET_DIR, seed);
    // The choice of car is saved before the runner starts, so that it is in place when the match
    // is set up.
    app.Prefs().SetInt("SelectedCarIndex", carIndex);
    match::RegisterGameComponents(app.app.Registry());
    match::MatchSettings settings;
    settings.carsCount = 6;
    std::vector<platform::Ref<platform::VehicleController>> everyCar;
    int frames = 0;
    match::MatchRunner::Observer observer;
    // A failed ASSERT leaves this lambda alone: the failure is recorded, the rest of that frame's
    // checks are skipped and the match plays on.
    observer.frame = [&] {
        auto& controller = *match::GameController::Instance();
        // The full roster is copied on the first frame that is observed. The controller's own list
        // shrinks with each elimination, and the checks below must go on covering cars that are
        // out.
        if (everyCar.empty())
            everyCar = controller.targets;
        std::set<const platform::VehicleController*> roster;
        for (const auto& car : controller.targets) {
            ASSERT_TRUE(car);
            ASSERT_TRUE(roster.insert(car.Get()).second) << "a car is on the roster twice";
        }
        for (const auto& car : everyCar) {
            ASSERT_TRUE(car);
            auto& health = *car->Object().GetComponent<combat::CarHealth>();
            ASSERT_GE(health.currentHealth, 0);
            ASSERT_LE(health.currentHealth, health.maxHealth);
            // Being out has to show in four places at once: off the roster, no control, engine
            // stopped and handbrake fully on. A wreck that missed one of them could still be
            // picked as a target or drive on.
            if (health.isDead) {
                EXPECT_FALSE(roster.contains(car.Get())) << "an eliminated car is on the roster";
                EXPECT_FALSE(car->canControl);
                EXPECT_FALSE(car->engineRunning);
                EXPECT_EQ(car->handbrakeInput, 1);
            }
            platform::Vec3 p = car->GetTransform().Position();
            platform::Vec3 v = car->rigid->Velocity();
            // Finiteness is tested before height, so a body with a NaN position is reported as
            // such and not as one that fell through the floor.
            ASSERT_TRUE(p.IsFinite() && v.IsFinite()) << car->Object().name;
            ASSERT_GT(p.y, -5) << car->Object().name << " fell through the floor";
        }
        ++frames;
    };
    match::MatchReport report = match::MatchRunner(app.app, settings).Run(observer);
    // An observer that was not called would let all the checks above pass unseen, so the frames
    // and the copied cars are counted.
    EXPECT_GT(frames, 0);
    EXPECT_EQ(everyCar.size(), 6u);
    return report;
}

/// The result must agree with the eliminations the match listed.
void ExpectHonestResult(const match::MatchReport& report) {
    // Without a result the figures below mean little, so the helper returns here. The calling test
    // carries on all the same.
    ASSERT_TRUE(report.finished) << "no result in " << report.duration << " s";
    EXPECT_TRUE(report.error.empty()) << report.error;
    EXPECT_EQ(report.cars, 6);
    // Dent rewards go through the hit-reward ticker, which caps a burst and pays a second late:
    // the report counts what reached the wallet, and the cars' figures add up to it.
    int earned = report.coinsAfter - report.coinsBefore;
    EXPECT_EQ(earned, report.reward + report.dentCoins);
    EXPECT_EQ(report.dentCoinsPending, 0) << "a finished match waits for the ticker's payment";
    int everyCar = 0;
    for (const match::CarDents& d : report.dents)
        everyCar += d.dentCoins;
    EXPECT_EQ(everyCar, report.dentCoins);
    ASSERT_EQ(report.dents.size(), 6u);
    EXPECT_TRUE(report.dents[0].player);
    // The damage is summed over the whole field because one car may well come through untouched.
    float damage = 0;
    for (const match::CarDents& d : report.dents) {
        EXPECT_GE(d.hullDamage, 0);
        EXPECT_LE(d.panesBroken, d.panes);
        damage += d.hullDamage;
    }
    EXPECT_GT(damage, 0) << "a whole match without a dent";
    if (report.won) {
        EXPECT_EQ(report.reward, 10000);
        EXPECT_EQ(report.eliminations.size(), 5u);
        for (const auto& e : report.eliminations)
            EXPECT_FALSE(e.player) << "a won match lists the player's elimination";
    } else {
        // `PlacingReward` takes the number of cars left, which is one less than the placing: third
        // place means 2 left and pays 2500. A draw has placing 1, so it looks up 0 cars left and
        // gets 0.
        EXPECT_EQ(report.reward, match::GameController::PlacingReward(report.placing - 1));
    }
    // Equal times are allowed, since several cars can go out in one frame. With fewer than two
    // eliminations the loop does not run.
    for (std::size_t i = 1; i < report.eliminations.size(); ++i) {
        EXPECT_LE(report.eliminations[i - 1].time, report.eliminations[i].time);
    }
}

TEST(MatchIntegrationTest, ASeededSixCarMatchKeepsItsInvariantsAndPaysWhatItReports) {
    match::MatchReport report = PlayCheckedMatch(5);
    ExpectHonestResult(report);

    // The same seed is played again in a fresh app, and times and damage are compared exactly,
    // without a tolerance. Any state carried outside the app or any unseeded choice would show up
    // here.
    match::MatchReport again = PlayCheckedMatch(5);
    ASSERT_EQ(again.eliminations.size(), report.eliminations.size());
    for (std::size_t i = 0; i < report.eliminations.size(); ++i) {
        EXPECT_EQ(again.eliminations[i].car, report.eliminations[i].car);
        EXPECT_EQ(again.eliminations[i].time, report.eliminations[i].time);
    }
    EXPECT_EQ(again.duration, report.duration);
    for (std::size_t i = 0; i < report.dents.size(); ++i) {
        EXPECT_EQ(again.dents[i].hullDamage, report.dents[i].hullDamage);
        EXPECT_EQ(again.dents[i].panesBroken, report.dents[i].panesBroken);
    }
    EXPECT_EQ(again.dentCoins, report.dentCoins);
}

TEST(MatchIntegrationTest, APlayerWhoIsOutPlacesByTheCarsLeftInThatFrame) {
    // Seeds and cars that once wrecked the player together with an opponent; whatever the
    // physics makes of them now, the player who is out never wins and places by the cars still
    // running after that frame, those wrecked in the same frame not counted.
    for (auto [seed, car] : {std::pair{2, 1}, std::pair{25, 1}, std::pair{5, 0}}) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", car " + std::to_string(car));
        match::MatchReport report = PlayCheckedMatch(seed, car);
        ExpectHonestResult(report);
        auto out = std::find_if(report.eliminations.begin(), report.eliminations.end(),
                                [](const match::Elimination& e) { return e.player; });
        if (out == report.eliminations.end())
            continue;
        // The player's own elimination is counted too, as its time equals itself. If two cars went
        // out earlier and one more in the player's frame, this gives 4, so 2 of 6 are left and the
        // placing is 3.
        long sameFrameOrBefore =
            std::count_if(report.eliminations.begin(), report.eliminations.end(),
                          [&](const match::Elimination& e) { return e.time <= out->time; });
        int carsLeft = report.cars - static_cast<int>(sameFrameOrBefore);
        EXPECT_FALSE(report.won);
        // With no car left the placing is still 1, so a draw and a win share a placing and differ
        // in the `draw` and `won` flags.
        EXPECT_EQ(report.draw, carsLeft == 0);
        EXPECT_EQ(report.placing, carsLeft + 1);
    }
}

}  // namespace
}  // namespace crumple::testing
