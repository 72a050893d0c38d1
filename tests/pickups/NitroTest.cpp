/*
 * Checks the nitro tank through its whole cycle: a pickup fills it, a press on the booster control
 * starts a burn that raises the engine torque and shows the flame, and a release, an empty tank or
 * disabling the component puts the torque back. The tank holds 100 units and loses one every 0.1
 * s. Most steps go through the pickup manager and the booster control, as in play.
 */
#include <gtest/gtest.h>

#include "pickups/HudFixture.h"

namespace crumple::testing {
namespace {

using pickups::PickUpType;

class NitroTest : public ::testing::Test {
protected:
    NitroTest() : car(hud.AddCar("Player", true)) { hud.app.Frames(1); }

    pickups::UsableUpgradeItemUI& Item() { return hud.UsableItem(PickUpType::Nitro); }
    // Needs both the raised torque and the flame, so it turns false as soon as either is gone.
    // That is why the tests check the restored torque separately.
    bool Burning() const {
        return car.controller->engineTorque == 500 && car.nitro->nitroParticles->ActiveSelf();
    }

    // Must stay above car, which the constructor builds from it.
    HudFixture hud;
    UpgradedCar car;
};

TEST_F(NitroTest, StartsWithTheCounterHiddenAndTheButtonOff) {
    EXPECT_FALSE(Item().amountText->Object().ActiveSelf());
    EXPECT_FALSE(Item().useButton->interactable);
    EXPECT_FALSE(car.nitro->nitroParticles->ActiveSelf());
    EXPECT_EQ(car.nitro->defaultTorque, 200);
}

TEST_F(NitroTest, FullTankBurnsForTenPointOneSecondsThenRestoresTheTorque) {
    car.manager->PickUp(PickUpType::Nitro);
    EXPECT_TRUE(Item().useButton->interactable);
    EXPECT_FALSE(hud.AdsShown(PickUpType::Nitro));
    hud.booster->OnNitroUsing(true);
    EXPECT_TRUE(Burning());
    // A burn lasts one step longer than its units: (100 + 1) * 0.1 = 10.1 s. At 10.05 s the tank
    // already reads 0 while the car still burns.
    hud.app.RunFor(10.05);
    EXPECT_TRUE(Burning());
    EXPECT_EQ(car.nitro->Value(), 0);
    hud.app.RunFor(0.1);
    EXPECT_FALSE(Burning());
    EXPECT_EQ(car.controller->engineTorque, 200);
    EXPECT_EQ(car.nitro->Value(), 0);
    EXPECT_EQ(hud.Indicator(PickUpType::Nitro), 0);
    hud.booster->OnNitroUsing(false);  // the release after the tank ran dry changes nothing
    EXPECT_EQ(car.controller->engineTorque, 200);
}

TEST_F(NitroTest, ReleaseAfterThreeSecondsKeepsTheRestAndOffersTheVideo) {
    car.manager->PickUp(PickUpType::Nitro);
    hud.booster->OnNitroUsing(true);
    hud.app.RunFor(3.0);
    hud.booster->OnNitroUsing(false);
    EXPECT_FALSE(Burning());
    EXPECT_EQ(car.controller->engineTorque, 200);
    // Three seconds use about 30 of the 100 units; the tolerance allows for one step more or less
    // at the release.
    EXPECT_NEAR(car.nitro->Value(), 70, 1);
    EXPECT_NEAR(hud.Indicator(PickUpType::Nitro), 0.7f, 0.011f);
    EXPECT_TRUE(hud.AdsShown(PickUpType::Nitro));
    int left = car.nitro->Value();
    // A burn that went on after the release would take about 10 more units in this second.
    hud.app.RunFor(1.0);
    EXPECT_EQ(car.nitro->Value(), left);
}

TEST_F(NitroTest, PickupDuringABurnRefillsAndTheBurnGoesOn) {
    car.manager->PickUp(PickUpType::Nitro);
    hud.booster->OnNitroUsing(true);
    hud.app.RunFor(2.0);
    // About 80 units are left, and the video is offered even during the burn. The refill to 100
    // withdraws it.
    EXPECT_TRUE(hud.AdsShown(PickUpType::Nitro));
    car.manager->PickUp(PickUpType::Nitro);
    EXPECT_EQ(car.nitro->Value(), 100);
    EXPECT_FALSE(hud.AdsShown(PickUpType::Nitro));
    hud.app.RunFor(0.5);
    EXPECT_TRUE(Burning());
    EXPECT_LT(car.nitro->Value(), 100);
}

TEST_F(NitroTest, OneUnitLeftTurnsTheButtonOffYetADirectUseBurnsTwoSteps) {
    car.nitro->SetValue(1);
    EXPECT_FALSE(Item().useButton->interactable);
    // Goes straight to the upgrade, past the disabled button. One unit burns (1 + 1) * 0.1 = 0.2
    // s, so the checks fall at 0.15 and 0.25 s.
    car.nitro->Use(true);
    hud.app.RunFor(0.15);
    EXPECT_TRUE(Burning());
    hud.app.RunFor(0.1);
    EXPECT_FALSE(Burning());
    EXPECT_EQ(car.nitro->Value(), 0);
}

TEST_F(NitroTest, EmptyTankIgnoresThePress) {
    hud.booster->OnNitroUsing(true);
    EXPECT_FALSE(Burning());
}

TEST_F(NitroTest, RemovingTheCarMidBurnRestoresTheTorque) {
    car.manager->PickUp(PickUpType::Nitro);
    hud.booster->OnNitroUsing(true);
    hud.app.RunFor(1.0);
    // No release is sent, so disabling the component must itself undo the raised torque.
    car.nitro->SetEnabled(false);
    EXPECT_EQ(car.controller->engineTorque, 200);
}

}  // namespace
}  // namespace crumple::testing
