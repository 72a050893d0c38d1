/*
 * Builds a map from pickup kind to upgrade when the car is created, then routes pickups and the
 * player flag through it. SetIsPlayer reaches just the upgrades already in the map, so it has to
 * come after OnCreate.
 */
#include "pickups/CarPickUpManager.h"

#include "pickups/Upgrade.h"
#include "pickups/UpgradeUI.h"
#include "platform/scene/Scene.h"

namespace crumple::pickups {

void CarPickUpManager::OnCreate() {
    UpgradeUI* hud = GetScene().FindObjectOfType<UpgradeUI>();
    for (Upgrade* upgrade : Object().GetComponents<Upgrade>()) {
        // A second upgrade of one kind is a template fault; the first one keeps the kind.
        if (!upgrades.try_emplace(upgrade->Type(), upgrade).second)
            continue;
        if (hud)
            hud->SetUI(upgrade->Type(), *upgrade);
    }
}

void CarPickUpManager::SetIsPlayer(bool value) {
    isPlayer = value;
    for (auto& [type, upgrade] : upgrades) {
        if (!upgrade)
            continue;
        upgrade->SetIsPlayer(value);
        upgrade->SubsribeUI();
    }
}

void CarPickUpManager::PickUp(PickUpType type) {
    // Counted before the filters below: an opponent driving through a nitro pickup adds one to its
    // tally although its tank stays as it was.
    if (auto index = static_cast<std::size_t>(type); index < taken_.size())
        ++taken_[index];
    if (!isPlayer && aiIgnoreTypes.contains(type))
        return;
    Upgrade* upgrade = nullptr;
    if (TryGetUpgrage(type, upgrade))
        upgrade->OnPickUp();
}

bool CarPickUpManager::TryGetUpgrage(PickUpType type, Upgrade*& upgrade) const {
    auto found = upgrades.find(type);
    // The out parameter is overwritten on failure too, so callers never keep a stale pointer.
    upgrade = found != upgrades.end() ? found->second.Get() : nullptr;
    return upgrade != nullptr;
}

}  // namespace crumple::pickups
