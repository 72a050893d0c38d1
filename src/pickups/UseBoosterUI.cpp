/*
 * Passes HUD presses on to the matching upgrade of the player's car. A press does nothing when
 * there is no car or the car has no upgrade of that kind.
 */
#include "pickups/UseBoosterUI.h"

#include "pickups/CarPickUpManager.h"
#include "pickups/Nitro.h"
#include "pickups/Upgrade.h"

namespace crumple::pickups {

void UseBoosterUI::SetPlayerCar(CarPickUpManager* car) {
    playerCar_ = car;
}

void UseBoosterUI::OnNitroUsing(bool isUsing) {
    CarPickUpManager* car = PlayerCar();
    if (!car)
        return;
    Upgrade* upgrade = nullptr;
    // A template that files something else under the nitro kind has no burn to start.
    if (car->TryGetUpgrage(PickUpType::Nitro, upgrade)) {
        // The cast is needed because starting and stopping the burn takes a bool, which
        // Upgrade::Use does not.
        if (auto* nitro = dynamic_cast<Nitro*>(upgrade))
            nitro->Use(isUsing);
    }
}

void UseBoosterUI::Use(PickUpType type) {
    CarPickUpManager* car = PlayerCar();
    if (!car)
        return;
    Upgrade* upgrade = nullptr;
    if (car->TryGetUpgrage(type, upgrade))
        upgrade->Use();
}

void UseBoosterUI::DescribeOperations(platform::OperationList<UseBoosterUI>& operations) {
    operations.Operation("OnNitroUsing", &UseBoosterUI::OnNitroUsing);
    // The cast picks the overload that takes a plain number, as the buttons send.
    operations.Operation("Use", static_cast<void (UseBoosterUI::*)(int)>(&UseBoosterUI::Use));
}

}  // namespace crumple::pickups
