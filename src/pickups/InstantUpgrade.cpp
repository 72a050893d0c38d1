/*
 * Runs a boost as a countdown routine that switches the car component on at its start and off when
 * time runs out.
 */
#include "pickups/InstantUpgrade.h"

#include "platform/core/GameTime.h"
#include "platform/scene/Scene.h"

namespace crumple::pickups {

void InstantUpgrade::OnPickUp() {
    StopAllRoutines();
    // A pickup with 4 s left and a duration of 10 gives 14 s, and the indicator starts again from
    // full.
    currentDuration += duration;
    startDuration = currentDuration;
    StartRoutine(RunBoost());
}

platform::Routine InstantUpgrade::RunBoost() {
    if (upgradable)
        upgradable->OnUpgrade(true);
    NotifyAdsUI(false);
    while (currentDuration > 0) {
        currentDuration -= GetScene().Time().DeltaTime();
        NotifyUI(currentDuration / startDuration);
        co_await platform::NextFrame{};
    }
    currentDuration = 0;
    if (upgradable)
        upgradable->OnUpgrade(false);
    NotifyAdsUI(true);
}

}  // namespace crumple::pickups
