#include <gtest/gtest.h>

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
    app.Prefs().SetInt("SelectedCarIndex", carIndex);
    match::RegisterGameComponents(app.app.Registry());
    match::MatchSettings settings;
    settings.carsCount = 6;
    std::vector<platform::Ref<platform::VehicleController>> everyCar;
    int frames = 0;
    match::MatchRunner::Observer observer;
    observer.frame = [&] {
        auto& controller = *match::GameController::Instance();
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
            if (health.isDead) {
                EXPECT_FALSE(roster.contains(car.Get())) << "an eliminated car is on the roster";
                EXPECT_FALSE(car->canControl);
                EXPECT_FALSE(car->engineRunning);
                EXPECT_EQ(car->handbrakeInput, 1);
            }
            platform::Vec3 p = car->GetTransform().Position();
            platform::Vec3 v = car->rigid->Velocity();
            ASSERT_TRUE(p.IsFinite() && v.IsFinite()) << car->Object().name;
            ASSERT_GT(p.y, -5) << car->Object().name << " fell through the floor";
        }
        ++frames;
    };
    match::MatchReport report = match::MatchRunner(app.app, settings).Run(observer);
    EXPECT_GT(frames, 0);
    EXPECT_EQ(everyCar.size(), 6u);
    return report;
}

/// The result must agree with the eliminations the match listed.
void ExpectHonestResult(const match::MatchReport& report) {
    ASSERT_TRUE(report.finished) << "no result in " << report.duration << " s";
    EXPECT_TRUE(report.error.empty()) << report.error;
    EXPECT_EQ(report.cars, 6);
    EXPECT_EQ(report.coinsAfter - report.coinsBefore, report.reward);
    if (report.won) {
        EXPECT_EQ(report.reward, 10000);
        EXPECT_EQ(report.eliminations.size(), 5u);
        for (const auto& e : report.eliminations)
            EXPECT_FALSE(e.player) << "a won match lists the player's elimination";
    } else {
        EXPECT_EQ(report.reward, match::GameController::PlacingReward(report.placing - 1));
    }
    for (std::size_t i = 1; i < report.eliminations.size(); ++i) {
        EXPECT_LE(report.eliminations[i - 1].time, report.eliminations[i].time);
    }
}

TEST(MatchIntegrationTest, ASeededSixCarMatchKeepsItsInvariantsAndPaysWhatItReports) {
    match::MatchReport report = PlayCheckedMatch(5);
    ExpectHonestResult(report);

    match::MatchReport again = PlayCheckedMatch(5);
    ASSERT_EQ(again.eliminations.size(), report.eliminations.size());
    for (std::size_t i = 0; i < report.eliminations.size(); ++i) {
        EXPECT_EQ(again.eliminations[i].car, report.eliminations[i].car);
        EXPECT_EQ(again.eliminations[i].time, report.eliminations[i].time);
    }
    EXPECT_EQ(again.duration, report.duration);
}

TEST(MatchIntegrationTest, PlayerAndAnOpponentOutInTheSameFrameIsNoWin) {
    // This seed and car wreck the player and an opponent in one frame with one opponent left.
    match::MatchReport report = PlayCheckedMatch(2, 1);
    ExpectHonestResult(report);
    ASSERT_GE(report.eliminations.size(), 2u);
    EXPECT_FALSE(report.won);
    EXPECT_EQ(report.placing, 2);
    EXPECT_EQ(report.reward, 5000);
}

}  // namespace
}  // namespace crumple::testing
