/*
 * Picks the nearest repair for the player's car while it is on autopilot and badly hurt, and hands
 * its position to the vehicle registry as an errand. The choice is made afresh every frame and
 * nothing is remembered but the scratch list.
 */
#include "pickups/RepairAutopilot.h"

#include <optional>

#include "pickups/PickUp.h"
#include "pickups/UpgradeTargets.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace crumple::pickups {

void RepairAutopilot::OnFrame() {
    // Every car carries this; only the player's car on autopilot sends anybody anywhere.
    platform::VehicleRegistry* registry = platform::VehicleRegistry::Of(GetScene());
    platform::VehicleController* player = registry ? registry->PlayerVehicle() : nullptr;
    // Other cars must leave before the last line, or their empty errand would overwrite the
    // player's.
    if (!player || &player->Object() != &Object())
        return;
    const auto* health = Object().GetComponent<UpgradableHealth>();
    std::optional<platform::Vec3> errand;
    // The limit is strict: with 100 maximum health and hurtBelow at 0.25, a car at 24 goes and one
    // at 25 does not.
    if (health && player->canControl && registry->PlayerInput().IsAutopilot() &&
        static_cast<float>(health->CurrentHealth()) <
            hurtBelow * static_cast<float>(health->MaxHealth())) {
        platform::Vec3 here = GetTransform().Position();
        // Distances are compared squared, so 40 m becomes 1600; starting from the limit rules out
        // farther repairs without a separate test.
        float best = maxDistance * maxDistance;
        GetScene().FindObjectsOfType(pickUps_);
        for (const PickUp* pickUp : pickUps_) {
            if (pickUp->type != PickUpType::Fix)
                continue;
            platform::Vec3 at = pickUp->GetTransform().Position();
            float d = (at - here).SquaredLength();
            if (d <= best) {
                best = d;
                errand = at;
            }
        }
    }
    // Also sent when empty, which cancels the errand once the car is mended or the repair is gone.
    registry->SetAutopilotErrand(errand);
}

void RepairAutopilot::DescribeFields(platform::FieldList<RepairAutopilot>& fields) {
    fields.Field("hurtBelow", &RepairAutopilot::hurtBelow)
        .Min(0)
        .Field("maxDistance", &RepairAutopilot::maxDistance)
        .Min(0);
}

}  // namespace crumple::pickups
