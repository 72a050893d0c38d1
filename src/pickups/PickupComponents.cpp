/*
 * Ties each component class to the name by which scene and template files refer to it. The names
 * are plain strings, separate from the class names, so a class can be renamed freely while
 * changing a string breaks the files that use it.
 */
#include "pickups/PickupComponents.h"

#include "pickups/ArmorUpgrade.h"
#include "pickups/BoosterShortcuts.h"
#include "pickups/CarPickUpManager.h"
#include "pickups/DamageUpgrade.h"
#include "pickups/FixUpgrade.h"
#include "pickups/Nitro.h"
#include "pickups/PickUp.h"
#include "pickups/PickUpSpawnPoint.h"
#include "pickups/PickUpSpawner.h"
#include "pickups/RepairAutopilot.h"
#include "pickups/Rotator.h"
#include "pickups/UpgradeItemUI.h"
#include "pickups/UpgradeUI.h"
#include "pickups/UsableUpgradeItemUI.h"
#include "pickups/UseBoosterUI.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::pickups {

void RegisterPickupComponents(platform::ComponentRegistry& registry) {
    registry.Register<CarPickUpManager>("CarPickUpManager");
    // Upgrade has no entry of its own: its OnPickUp is pure virtual, so it cannot be created.
    registry.Register<Nitro>("Nitro");
    registry.Register<FixUpgrade>("FixUpgrade");
    registry.Register<DamageUpgrade>("DamageUpgrade");
    registry.Register<ArmorUpgrade>("ArmorUpgrade");
    registry.Register<PickUpSpawner>("PickUpSpawner");
    registry.Register<PickUpSpawnPoint>("PickUpSpawnPoint");
    registry.Register<PickUp>("PickUp");
    registry.Register<Rotator>("Rotator");
    registry.Register<UpgradeUI>("UpgradeUI");
    registry.Register<UpgradeItemUI>("UpgradeItemUI");
    // Needs its own entry beside its base, since it describes two more fields.
    registry.Register<UsableUpgradeItemUI>("UsableUpgradeItemUI");
    registry.Register<UseBoosterUI>("UseBoosterUI");
    registry.Register<BoosterShortcuts>("BoosterShortcuts");
    registry.Register<RepairAutopilot>("RepairAutopilot");
}

}  // namespace crumple::pickups
