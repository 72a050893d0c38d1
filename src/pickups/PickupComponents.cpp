#include "pickups/PickupComponents.h"

#include "pickups/CarPickUpManager.h"
#include "pickups/UpgradeItemUI.h"
#include "pickups/UpgradeUI.h"
#include "pickups/UsableUpgradeItemUI.h"
#include "pickups/UseBoosterUI.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::pickups {

void RegisterPickupComponents(platform::ComponentRegistry& registry) {
    registry.Register<CarPickUpManager>("CarPickUpManager");
    registry.Register<UpgradeUI>("UpgradeUI");
    registry.Register<UpgradeItemUI>("UpgradeItemUI");
    registry.Register<UsableUpgradeItemUI>("UsableUpgradeItemUI");
    registry.Register<UseBoosterUI>("UseBoosterUI");
}

}  // namespace crumple::pickups
