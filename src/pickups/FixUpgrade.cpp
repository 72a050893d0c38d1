/*
 * Pays back health from a debt, fixValue, that pickups raise and the Repair routine lowers in
 * whole points before it smooths the dents.
 */
#include "pickups/FixUpgrade.h"

#include <algorithm>

#include "pickups/UpgradeTargets.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/SceneObject.h"

namespace crumple::pickups {

void FixUpgrade::OnCreate() {
    carHealth = Object().GetComponentInParent<UpgradableHealth>();
    deformables.clear();
    // Without a health component the search starts at this object and value becomes 0, so a pickup
    // goes straight to the dents.
    platform::SceneObject& car = carHealth ? carHealth->Object() : Object();
    for (RepairablePart* mesh : car.GetComponentsInChildren<RepairablePart>()) {
        if (mesh->Object().ActiveInHierarchy() && mesh->IsEnabled())
            deformables.emplace_back(mesh);
    }
    value = carHealth ? carHealth->MaxHealth() / HealDivisor : 0;
}

void FixUpgrade::OnPickUp() {
    // Stopped first, so that two routines never pay off the same debt.
    StopAllRoutines();
    fixValue += value;
    StartRoutine(Repair());
}

platform::Routine FixUpgrade::Repair() {
    float healTime = HealTime;
    // Caps the debt at the health missing: at 80 of 100, a pickup worth 50 leaves 20.
    if (carHealth)
        fixValue = std::min(fixValue, carHealth->MaxHealth() - carHealth->CurrentHealth());
    float stepCumulative = 0;
    // Fixed for the run: a debt of 50 gives 1 point a step, so 2 points are paid every second
    // step.
    const float step = static_cast<float>(fixValue) / HealTime * TimeStep;
    while (fixValue > 0) {
        stepCumulative += step;
        int k = static_cast<int>(stepCumulative);
        // Chunks of at least 2 points; the fraction left over is dropped with each chunk.
        if (k > 1) {
            int owed = fixValue;
            fixValue = owed - k;
            // The last chunk pays what is owed, not k: with 1 owed and k at 2, it heals 1.
            carHealth->ChangeHealth(fixValue <= 0 ? owed : k);
            stepCumulative = 0;
        }
        healTime -= TimeStep;
        NotifyUI(healTime / HealTime);
        NotifyAdsUI(false);
        co_await platform::WaitSeconds{TimeStep};
    }
    fixValue = 0;
    for (auto& mesh : deformables) {
        if (mesh)
            mesh->RepairAll(0.5f);
    }
}

void FixUpgrade::DescribeFields(platform::FieldList<FixUpgrade>& fields) {
    DescribeUpgradeFields(fields);
}

}  // namespace crumple::pickups
