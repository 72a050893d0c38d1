/*
 * Checks when a damaged player's car on autopilot leaves the nearest car alone and steers to a
 * repair pickup. Each case places the pickup to the left of the player and an opponent to the
 * right, so the sign of the steering tells which target was chosen. The scene runs briefly to let
 * the repair component decide, then both the registry's errand and a separate autopilot reading
 * are compared with the expected choice.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "pickups/PickUp.h"
#include "pickups/RepairAutopilot.h"
#include "platform/vehicle/AutopilotDevice.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "weapons/WeaponFixture.h"

namespace crumple::testing {
namespace {

using pickups::PickUpType;
using platform::Vec3;

struct Case {
    const char* name;
    int health;            ///< the player's, of 100
    PickUpType lying;      ///< the pickup on the player's left
    float pickUpDistance;  ///< how far left it lies (m)
    bool autopilot;        ///< whether the autopilot drives the player's car
    bool headsForPickUp;   ///< else the autopilot heads for the opponent on the right
};

// GoogleTest finds this by its name and prints the case through it, instead of dumping the bytes
// of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class RepairAutopilotTest : public ::testing::TestWithParam<Case> {};

TEST_P(RepairAutopilotTest, AHurtCarOnAutopilotDrivesToANearbyRepairInsteadOfTheNearestCar) {
    const Case& c = GetParam();
    WeaponFixture fixture;
    auto& player = fixture.AddCar("Player", {0, 0.1f, 0});
    auto& opponent = fixture.AddCar("Opponent", {15, 0.1f, 0}, true);
    player.Object().AddComponent<pickups::RepairAutopilot>();
    // The opponent carries the component too and ends with 10 health, so an errand wrongly set for
    // any hurt car would show up in the cases that expect none.
    opponent.Object().AddComponent<pickups::RepairAutopilot>();
    auto& pickUp = fixture.Scene().CreateObject("PickUp");
    pickUp.GetTransform().localPosition = {-c.pickUpDistance, 0.5f, 0};
    pickUp.AddComponent<pickups::PickUp>().type = c.lying;
    auto& registry = *platform::VehicleRegistry::Of(fixture.Scene());
    registry.SetPlayerVehicle(&player);
    if (c.autopilot)
        registry.SetPlayerInput(std::make_unique<platform::AutopilotDevice>());
    // Turns the wanted health into damage: a case with 20 takes 80 off the full 100.
    WeaponFixture::Health(player).Damage(100 - c.health);
    WeaponFixture::Health(opponent).Damage(90);  // an opponent's wounds send nobody anywhere
    fixture.RunFor(0.1);

    ASSERT_EQ(registry.AutopilotErrand().has_value(), c.autopilot && c.headsForPickUp);
    // A fresh device is read because the case without autopilot installs none. It takes the target
    // from the scene, and negative steering means left.
    platform::AutopilotDevice autopilot;
    float steer = autopilot.Read(fixture.Scene(), player.View()).steer;
    EXPECT_EQ(steer < 0, c.autopilot && c.headsForPickUp) << "left is the pickup, right the car";
}

// The first case meets every condition, and each of the others breaks one. Health 20 goes and 30
// does not; 35 m is near enough and 45 m is not. The cases that fail for another reason lie at 20
// m, so distance cannot be the cause.
INSTANTIATE_TEST_SUITE_P(
    Cases, RepairAutopilotTest,
    ::testing::Values(Case{"Hurt", 20, PickUpType::Fix, 35, true, true},
                      Case{"Healthy", 30, PickUpType::Fix, 20, true, false},
                      Case{"HurtButTheRepairIsFar", 20, PickUpType::Fix, 45, true, false},
                      Case{"HurtButItIsNotARepair", 20, PickUpType::Nitro, 20, true, false},
                      Case{"HurtWhileThePlayerDrives", 20, PickUpType::Fix, 20, false, false}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace crumple::testing
