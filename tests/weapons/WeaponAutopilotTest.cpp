/*
 * Places one opponent around the player's car and checks which weapons the autopilot uses within
 * the first 0.2 s. Both cars carry the autopilot component and a loaded mine, but it may act only
 * for the registered player vehicle, and only while that vehicle's input device is an autopilot.
 * Player vehicle and input are therefore registered before any time passes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/input/InputDevice.h"
#include "platform/vehicle/AutopilotDevice.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "weapons/WeaponAutopilot.h"
#include "weapons/WeaponFixture.h"

namespace crumple::testing {
namespace {

using pickups::PickUpType;
using platform::Vec3;

/// Controls that never drive themselves, as the keyboard's.
class HandsDevice : public platform::InputDevice {
public:
    // Hands back default controls, so the player's car gets no driving input during the test.
    platform::DriverControls Read(platform::Scene&, const platform::CarView&) override {
        return {};
    }
};

struct Case {
    const char* name;
    Vec3 opponent;  ///< where the opponent stands, in the player's axes
    bool autopilot;
    bool mine, beam;  ///< what the player's car uses
};

class WeaponAutopilotTest : public ::testing::TestWithParam<Case> {};

TEST_P(WeaponAutopilotTest, TheAutopilotLaysAMineForACarBehindAndFiresTheBeamAtACarAhead) {
    const Case& c = GetParam();
    WeaponFixture fixture;
    auto& player = fixture.AddCar("Player", {0, 0.1f, 0});
    // Raised by the same 0.1 m as the player's car. The player stands unturned at the origin, so
    // the case's offset serves directly as a world position.
    auto& opponent = fixture.AddCar("Opponent", c.opponent + Vec3{0, 0.1f, 0}, true);
    player.Object().AddComponent<weapons::WeaponAutopilot>();
    opponent.Object().AddComponent<weapons::WeaponAutopilot>();
    auto& registry = *platform::VehicleRegistry::Of(fixture.Scene());
    registry.SetPlayerVehicle(&player);
    if (c.autopilot) {
        registry.SetPlayerInput(std::make_unique<platform::AutopilotDevice>());
    } else {
        registry.SetPlayerInput(std::make_unique<HandsDevice>());
    }
    auto& mines = fixture.AddWeapon(player, PickUpType::Mine, "templates/weapons/Mine",
                                    {0, 0, -3.2f}, false, 1);
    auto& beams = fixture.AddWeapon(player, PickUpType::StunBeam, "templates/weapons/StunBeam",
                                    {0, 0.8f, 2.1f}, true, 1);
    auto& theirs = fixture.AddWeapon(opponent, PickUpType::Mine, "templates/weapons/Mine",
                                     {0, 0, -3.2f}, false, 1);
    // One charge apiece keeps each count at 0 or 1, however many frames the autopilot gets to
    // decide in.
    fixture.RunFor(0.2);
    EXPECT_EQ(mines.UseCount(), c.mine ? 1 : 0);
    EXPECT_EQ(beams.UseCount(), c.beam ? 1 : 0);
    EXPECT_EQ(theirs.UseCount(), 0) << "opponents never use weapons";
}

// Each case that expects no shot differs from a firing one in a single respect: 4 m to the side
// instead of 0.5 m, 30 m behind instead of 8 m, or a device that does not drive itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeaponAutopilotTest,
    ::testing::Values(Case{"CloseBehind", {0, 0, -8}, true, true, false},
                      Case{"CloseAhead", {0.5f, 0, 10}, true, false, true},
                      Case{"AheadButBesideTheBeam", {4, 0, 10}, true, false, false},
                      Case{"FarBehind", {0, 0, -30}, true, false, false},
                      Case{"BehindWhileThePlayerDrives", {0, 0, -8}, false, false, false}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace crumple::testing
