#include "pickups/UseBoosterUI.h"

#include "pickups/CarPickUpManager.h"
#include "pickups/Upgrade.h"

namespace crumple::pickups {

void UseBoosterUI::Use(PickUpType type) {
    CarPickUpManager* car = PlayerCar();
    if (!car)
        return;
    Upgrade* upgrade = nullptr;
    if (car->TryGetUpgrage(type, upgrade))
        upgrade->Use();
}

void UseBoosterUI::DescribeOperations(platform::OperationList<UseBoosterUI>& operations) {
    operations.Operation("Use", static_cast<void (UseBoosterUI::*)(int)>(&UseBoosterUI::Use));
}

}  // namespace crumple::pickups
