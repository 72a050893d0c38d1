/*
 * Fires the mine and the stun beam for the player's car while the autopilot drives it, judging by
 * the positions of the other cars. OnStart gathers the weapons on this object, and each frame
 * Ready picks a usable one of each kind. OnFrame then walks the referee's roster and uses a weapon
 * on the first car found inside its zone.
 */
#include "weapons/WeaponAutopilot.h"

#include <cmath>

#include "combat/CombatReferee.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "weapons/ComputerDriver.h"
#include "weapons/UsableUpgrade.h"

namespace crumple::weapons {

void WeaponAutopilot::OnStart() {
    for (UsableUpgrade* upgrade : Object().GetComponents<UsableUpgrade>())
        upgrades_.emplace_back(upgrade);
}

UsableUpgrade* WeaponAutopilot::Ready(pickups::PickUpType type) const {
    // With several weapons of one type, the first usable one in component order is taken, so a
    // disabled or cooling one does not block the next.
    for (const auto& ref : upgrades_) {
        UsableUpgrade* upgrade = ref.Get();
        if (upgrade && upgrade->Type() == type && upgrade->IsActiveAndEnabled() &&
            upgrade->CanUse())
            return upgrade;
    }
    return nullptr;
}

bool WeaponAutopilot::Driving(const platform::VehicleController& car) const {
    // Opponents never use weapons; only the player's car, and only while it drives itself.
    if (Object().GetComponent<ComputerDriver>() || !car.canControl)
        return false;
    platform::VehicleRegistry* registry = platform::VehicleRegistry::Of(GetScene());
    return registry && registry->PlayerVehicle() == &car && registry->PlayerInput().IsAutopilot();
}

void WeaponAutopilot::OnFrame() {
    // Every car carries this; the opponents' are turned away before any component search.
    platform::VehicleRegistry* registry = platform::VehicleRegistry::Of(GetScene());
    platform::VehicleController* player = registry ? registry->PlayerVehicle() : nullptr;
    if (!player || &player->Object() != &Object())
        return;
    auto* car = Object().GetComponent<platform::VehicleController>();
    auto* referee = GetScene().FindObjectOfType<combat::CombatReferee>();
    if (!car || !referee || !Driving(*car))
        return;
    UsableUpgrade* mine = Ready(pickups::PickUpType::Mine);
    UsableUpgrade* beam = Ready(pickups::PickUpType::StunBeam);
    // While both weapons are empty or cooling down, the roster is not walked at all.
    if (!mine && !beam)
        return;
    const platform::Transform& self = GetTransform();
    for (const auto& ref : referee->Roster()) {
        platform::VehicleController* other = ref.Get();
        if (!other || other == car || !other->canControl)
            continue;
        // In this car's own axes, z points ahead and x to the side. With the default ranges, an
        // opponent at x 2, z -10 gets a mine (10 <= 12, 2 <= 3), but one at x 2, z 10 gets no
        // beam, since 2 > 1.2.
        platform::Vec3 local = self.InverseTransformPoint(other->GetTransform().Position());
        if (mine && local.z < 0 && -local.z <= mineRange && std::abs(local.x) <= mineHalfWidth) {
            mine->Use();
            // Limits the frame to one mine however many opponents qualify, while the loop goes on
            // looking for a beam target.
            mine = nullptr;
        }
        if (beam && local.z > 0 && local.z <= beamRange && std::abs(local.x) <= beamHalfWidth) {
            beam->Use();
            beam = nullptr;
        }
    }
}

void WeaponAutopilot::DescribeFields(platform::FieldList<WeaponAutopilot>& fields) {
    fields.Field("mineRange", &WeaponAutopilot::mineRange)
        .Min(0)
        .Field("mineHalfWidth", &WeaponAutopilot::mineHalfWidth)
        .Min(0)
        .Field("beamRange", &WeaponAutopilot::beamRange)
        .Min(0)
        .Field("beamHalfWidth", &WeaponAutopilot::beamHalfWidth)
        .Min(0);
}

}  // namespace crumple::weapons
