/*
 * Spawns a car from each listed template, gives its own mine and beam upgrades a charge, uses both
 * and measures in the car's axes where the mine and the beam end up. The fixture supplies the
 * floor, so the car must settle on it before the weapons are used; otherwise the height and
 * distance checks would measure a moving car.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/vehicle/VehicleController.h"
#include "weapons/Beam.h"
#include "weapons/Mine.h"
#include "weapons/WeaponFixture.h"

namespace crumple::testing {
namespace {

using pickups::PickUpType;

// Returns the first upgrade of the wanted type, or null when the car has none, which the test
// asserts on before using the pointers.
weapons::UsableUpgrade* WeaponOf(platform::VehicleController& car, PickUpType type) {
    for (auto* upgrade : car.Object().GetComponents<weapons::UsableUpgrade>()) {
        if (upgrade->Type() == type)
            return upgrade;
    }
    return nullptr;
}

class CarWeaponsTest : public ::testing::TestWithParam<std::string> {};

// Every car drops its mine on the ground behind itself, clear of its own colliders, and fires
// its beam ahead without stunning itself.
TEST_P(CarWeaponsTest, TheCarDropsItsMineClearBehindItAndFiresItsBeamAhead) {
    WeaponFixture fixture;
    auto& car = platform::VehicleController::Spawn(
        fixture.Scene(), fixture.Template("templates/cars/" + GetParam()), {0, 0.6f, 0},
        platform::Quat::Identity(), false, true, true);
    fixture.RunFor(1.5);  // settles on its wheels; with nobody to chase its driver brakes
    auto* mines = WeaponOf(car, PickUpType::Mine);
    auto* beams = WeaponOf(car, PickUpType::StunBeam);
    ASSERT_TRUE(mines && beams);
    EXPECT_EQ(mines->value, 0);
    EXPECT_EQ(beams->value, 0);
    EXPECT_FALSE(mines->isChild);
    EXPECT_TRUE(beams->isChild);
    // Both upgrades start with no charge, and a use without one creates nothing, so the pickups
    // must come first.
    mines->OnPickUp();
    beams->OnPickUp();
    mines->Use();
    beams->Use();
    auto* mine = fixture.Scene().FindObjectOfType<weapons::Mine>();
    ASSERT_NE(mine, nullptr);
    fixture.RunFor(1);

    EXPECT_FALSE(mine->isActivated);
    EXPECT_FALSE(WeaponFixture::Stopper(car).IsStopped());
    platform::Vec3 local =
        car.GetTransform().InverseTransformPoint(mine->GetTransform().Position());
    EXPECT_LT(local.z, -2);
    EXPECT_NEAR(mine->GetTransform().Position().y, 0, 0.06) << "the mine floats or sinks";
    auto* shot = fixture.Scene().FindObjectOfType<weapons::Beam>();
    ASSERT_NE(shot, nullptr);
    EXPECT_GT(car.GetTransform().InverseTransformPoint(shot->GetTransform().Position()).z, 1.5);
    // The bolt's length lies along its up axis; above 0.99 means it points within about 8 degrees
    // of +z, the way the car was spawned.
    EXPECT_GT(shot->beam->Up().z, 0.99);
}

INSTANTIATE_TEST_SUITE_P(Cars, CarWeaponsTest,
                         ::testing::Values("Hatchback", "Sedan", "Pickup", "Muscle", "Coupe",
                                           "Van"));

}  // namespace
}  // namespace crumple::testing
