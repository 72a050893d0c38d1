/*
 * Checks the timed boosts, armour and damage: a pickup switches the effect on, the time left
 * drains the HUD indicator, and the end switches the effect off and offers the video button. The
 * tests also cover a pickup during a run, a boost of no length, and opponents, whose boosts work
 * but must leave the player's HUD alone.
 */
#include <gtest/gtest.h>

#include "pickups/HudFixture.h"

namespace crumple::testing {
namespace {

using pickups::PickUpType;

TEST(InstantUpgradeTest, ArmourPickedUpWithTimeLeftAddsItsDurationWithoutSwitchingOff) {
    HudFixture hud;
    UpgradedCar car = hud.AddCar("Player", true);
    car.armor->duration = 10;
    car.manager->PickUp(PickUpType::Armor);
    hud.app.RunFor(6);
    EXPECT_NEAR(car.armor->currentDuration, 4, 0.05);
    EXPECT_EQ(car.health->currentDamageRatio, 0.5f);

    // Watch every frame of the extended run: never back to the normal ratio until it ends.
    car.manager->PickUp(PickUpType::Armor);
    // 4 s were left and the pickup adds 10, so the run now counts as 14 s and the indicator starts
    // again from full.
    EXPECT_NEAR(car.armor->startDuration, 14, 0.05);
    EXPECT_NEAR(hud.Indicator(PickUpType::Armor), 1, 0.01);
    EXPECT_FALSE(hud.AdsShown(PickUpType::Armor));
    double elapsed = 0;
    // The bound of 20 s ends the loop even if the boost never runs out.
    while (car.armor->currentDuration > 0 && elapsed < 20) {
        EXPECT_EQ(car.health->currentDamageRatio, 0.5f) << elapsed;
        hud.app.Frames(1);
        // One frame is a sixtieth of a second of simulated time.
        elapsed += 1.0 / 60;
    }
    EXPECT_NEAR(elapsed, 14, 0.05);
    hud.app.Frames(1);
    EXPECT_EQ(car.health->currentDamageRatio, 1.0f);
    EXPECT_EQ(hud.Indicator(PickUpType::Armor), 0);
    EXPECT_TRUE(hud.AdsShown(PickUpType::Armor));
}

TEST(InstantUpgradeTest, IndicatorRunsDownOverTheWholeRun) {
    HudFixture hud;
    UpgradedCar car = hud.AddCar("Player", true);
    car.damageBoost->duration = 8;
    car.manager->PickUp(PickUpType::Damage);
    EXPECT_EQ(car.damage->currentDamageRatio, 2);
    hud.app.RunFor(2);
    // 6 of 8 seconds are left: 6 / 8 = 0.75.
    EXPECT_NEAR(hud.Indicator(PickUpType::Damage), 0.75f, 0.01f);
    hud.app.RunFor(6.1);
    EXPECT_EQ(car.damage->currentDamageRatio, 1);
}

TEST(InstantUpgradeTest, BoostOfDurationZeroSwitchesOnAndOffAtOnceAndOffersTheVideo) {
    HudFixture hud;
    UpgradedCar car = hud.AddCar("Player", true);
    // Hidden first, so that seeing it at the end proves the boost showed it.
    hud.Item(PickUpType::Armor).AdsActive(false);
    // Records every switch in order. The damage ratio alone would read 1 before and after, and so
    // could not tell an on-off pair from no call at all.
    struct Probe : pickups::IInstantUpgradable {
        void OnUpgrade(bool isUpgrade) override { calls.push_back(isUpgrade); }
        std::vector<bool> calls;
    } probe;
    car.armor->upgradable = &probe;
    car.armor->duration = 0;
    car.manager->PickUp(PickUpType::Armor);
    EXPECT_EQ(probe.calls, (std::vector<bool>{true, false}));
    EXPECT_EQ(car.armor->currentDuration, 0);
    EXPECT_TRUE(hud.AdsShown(PickUpType::Armor));
}

TEST(InstantUpgradeTest, OpponentsBoostsNeverTouchTheHud) {
    HudFixture hud;
    UpgradedCar opponent = hud.AddCar("Opponent", false);
    // Each button starts in the state that a leak would change: the end of an armour boost shows
    // its button, and a repair hides the other.
    hud.Item(PickUpType::Armor).AdsActive(false);
    hud.Item(PickUpType::Fix).AdsActive(true);
    hud.app.Frames(1);
    for (PickUpType type : {PickUpType::Armor, PickUpType::Damage, PickUpType::Fix})
        opponent.manager->PickUp(type);
    opponent.health->ChangeHealth(-90);
    // Long enough for the armour to run out, so its end is covered as well as its start.
    hud.app.RunFor(12);
    EXPECT_EQ(opponent.health->currentDamageRatio, 1.0f);  // the boost ran and ended
    for (PickUpType type : {PickUpType::Armor, PickUpType::Damage, PickUpType::Fix})
        EXPECT_FLOAT_EQ(hud.Indicator(type), 0.5f) << pickups::PickUpTypeName(type);
    EXPECT_FALSE(hud.AdsShown(PickUpType::Armor));
    EXPECT_TRUE(hud.AdsShown(PickUpType::Fix));
}

}  // namespace
}  // namespace crumple::testing
