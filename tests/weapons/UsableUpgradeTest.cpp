/*
 * Follows an upgrade's charges, cooldown and HUD item through pickups and uses, and checks where
 * the deployed weapon ends up. A use takes one charge, creates the weapon at the upgrade's place
 * and starts a cooldown of about ten seconds, during which the button is off and further uses do
 * nothing. The tests run a short while after building the car and before reading the HUD, then
 * step to just before and just after the end of the cooldown.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/render/Mesh.h"
#include "weapons/Beam.h"
#include "weapons/Mine.h"
#include "weapons/WeaponFixture.h"

namespace crumple::testing {
namespace {

using pickups::PickUpType;
using platform::Vec3;

class UsableUpgradeTest : public ::testing::Test {
protected:
    /// A car of this name with a mine upgrade of these charges that drops its mines 3.5 m
    /// behind it, free in the scene.
    weapons::UsableUpgrade& CarWithMines(const std::string& name, int charges) {
        auto& car = fixture.AddCar(name, {0, 0.1f, 0});
        return fixture.AddWeapon(car, PickUpType::Mine, "templates/weapons/Mine", {0, 0, -3.5f},
                                 false, charges);
    }
    int Mines() {
        return static_cast<int>(fixture.Scene().FindObjectsOfType<weapons::Mine>().size());
    }
    // Reads the charges as the HUD text shows them, not the upgrade's own value, so the tests also
    // cover the update of the item.
    std::string Counter(weapons::UsableUpgrade& u) {
        return WeaponFixture::Item(u).amountText->text;
    }
    bool ButtonOn(weapons::UsableUpgrade& u) {
        return WeaponFixture::Item(u).useButton->interactable;
    }
    float Indicator(weapons::UsableUpgrade& u) {
        return WeaponFixture::Item(u).indicator->fillAmount;
    }

    WeaponFixture fixture;
};

TEST_F(UsableUpgradeTest, TwoChargesGiveOneMineAndTheButtonComesBackAfterTheCooldown) {
    auto& mines = CarWithMines("Player", 2);
    fixture.RunFor(0.1);
    EXPECT_EQ(Counter(mines), "2");
    EXPECT_TRUE(ButtonOn(mines));
    EXPECT_FLOAT_EQ(Indicator(mines), 0);

    mines.Use();
    EXPECT_EQ(Mines(), 1);
    EXPECT_EQ(Counter(mines), "1");
    EXPECT_FALSE(ButtonOn(mines));
    EXPECT_NEAR(Indicator(mines), 1, 0.01);
    // Left where it was dropped, free in the scene, behind the car.
    auto* mine = fixture.Scene().FindObjectOfType<weapons::Mine>();
    EXPECT_EQ(mine->GetTransform().Parent(), nullptr);
    EXPECT_NEAR(mine->GetTransform().Position().z, -3.5, 1e-4);

    fixture.RunFor(5);
    // The indicator runs from 1 down to 0 over the cooldown, so half of it is left after 5 of the
    // 10 s.
    EXPECT_NEAR(Indicator(mines), 0.5, 0.01);
    mines.Use();  // still cooling down
    EXPECT_EQ(Mines(), 1);
    EXPECT_EQ(Counter(mines), "1");
    EXPECT_FALSE(ButtonOn(mines));

    // 5 + 5.05 = 10.05 s after the use, just past the cooldown. One charge is left, so the button
    // comes back.
    fixture.RunFor(5.05);
    EXPECT_TRUE(ButtonOn(mines));
    EXPECT_EQ(Counter(mines), "1");
    EXPECT_NEAR(Indicator(mines), 0, 0.01);
    EXPECT_EQ(mines.UseCount(), 1);
}

TEST_F(UsableUpgradeTest, APickupDuringTheCooldownCountsAtOnceAndTheButtonWaitsForTheCooldown) {
    auto& mines = CarWithMines("Player", 1);
    fixture.RunFor(0.1);
    mines.Use();
    EXPECT_EQ(Counter(mines), "0");
    EXPECT_FALSE(ButtonOn(mines));
    double cooledAt = mines.nextUseTime;

    fixture.RunFor(3);
    mines.OnPickUp();
    EXPECT_EQ(Counter(mines), "1");
    EXPECT_FALSE(ButtonOn(mines));
    EXPECT_DOUBLE_EQ(mines.nextUseTime, cooledAt);  // a pickup never shortens the cooldown

    // 3 + 6.8 = 9.8 s after the use is still within the cooldown; another 0.3 s passes its end.
    fixture.RunFor(6.8);
    EXPECT_FALSE(ButtonOn(mines));
    fixture.RunFor(0.3);
    EXPECT_TRUE(ButtonOn(mines));
    mines.Use();
    EXPECT_EQ(Mines(), 2);
}

TEST_F(UsableUpgradeTest, WithoutChargesTheButtonStaysOffAndAUseDoesNothing) {
    auto& mines = CarWithMines("Player", 0);
    fixture.RunFor(0.1);
    EXPECT_EQ(Counter(mines), "0");
    EXPECT_FALSE(ButtonOn(mines));
    mines.Use();
    EXPECT_EQ(Mines(), 0);
    // The refused use must not take the count below zero.
    EXPECT_EQ(mines.value, 0);
}

TEST_F(UsableUpgradeTest, AnOpponentsItemKeepsItsIndicatorButShowsItsCharges) {
    auto& mines = CarWithMines("Opponent", 2);
    // AddWeapon marks every upgrade as the player's, so the opponent's has to be changed back.
    mines.SetIsPlayer(false);
    // A value that shows up any write: one second into the cooldown a player's indicator would
    // stand near 0.9.
    WeaponFixture::Item(mines).indicator->fillAmount = 0.7f;
    fixture.RunFor(0.1);
    mines.Use();
    fixture.RunFor(1);
    EXPECT_FLOAT_EQ(Indicator(mines), 0.7f);
    EXPECT_EQ(Counter(mines), "1");
}

TEST_F(UsableUpgradeTest, ABeamIsCreatedOnTheCarKeepingItsTemplatePoseAndMovesWithIt) {
    auto& car = fixture.AddCar("Player", {3, 0.1f, 0});
    // Turns the car's forward axis from +z to +x. That is why the bolt is expected along x, and
    // why the place 2.2 m ahead of the car ends up at x = 10 + 2.2 after the teleport.
    car.GetTransform().localRotation = platform::Quat::Euler(0, 90, 0);
    auto& beam = fixture.AddWeapon(car, PickUpType::StunBeam, "templates/weapons/StunBeam",
                                   {0, 0.8f, 2.2f}, true, 1);
    fixture.RunFor(0.1);
    beam.Use();
    auto* shot = fixture.Scene().FindObjectOfType<weapons::Beam>();
    ASSERT_NE(shot, nullptr);
    // A child weapon hangs on the upgrade's place with no offset of its own, so it follows the car
    // without being moved itself.
    EXPECT_EQ(shot->GetTransform().Parent(), beam.place.Get());
    EXPECT_NEAR((shot->GetTransform().localPosition - Vec3::Zero()).Length(), 0, 1e-4);
    // It points where the car points: the bolt's length runs along the car's forward axis.
    Vec3 along = shot->beam->Up();
    EXPECT_NEAR(along.x, 1, 1e-3);
    fixture.Body(car).Teleport({10, 0.1f, 0}, car.GetTransform().Rotation());
    EXPECT_NEAR(shot->GetTransform().Position().x, 10 + 2.2, 1e-3);
}

}  // namespace
}  // namespace crumple::testing
