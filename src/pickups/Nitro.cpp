/*
 * Burns the nitro tank for extra engine torque. A pickup fills `value` through SetValue, the one
 * path that also updates the HUD; Use(true) raises the torque and starts Consume, which drains the
 * tank step by step until it runs dry or Use(false) stops it. Both ways of ending meet in
 * Use(false), so torque and flame are put back in one place.
 */
#include "pickups/Nitro.h"

#include "pickups/UsableUpgradeItemUI.h"
#include "platform/scene/FieldCodec.h"
#include "platform/vehicle/VehicleController.h"

namespace crumple::pickups {

// The torque is read before a burn can overwrite it. A change made to engineTorque elsewhere after
// this point is lost at the next restore.
void Nitro::OnCreate() {
    carController = Object().GetComponentInParent<platform::VehicleController>();
    if (carController)
        defaultTorque = carController->engineTorque;
    if (nitroParticles)
        nitroParticles->SetActive(false);
}

UsableUpgradeItemUI* Nitro::UsableUI() {
    // A failed lookup is not kept, so an item attached later is still found.
    if (!usableUI)
        usableUI = dynamic_cast<UsableUpgradeItemUI*>(UpgradeUI());
    return usableUI.Get();
}

void Nitro::StartStep() {
    // Not gated on the player's car: an opponent's nitro only repeats the item's starting state.
    if (UsableUpgradeItemUI* item = UsableUI()) {
        item->DisableAmount();
        item->SetInteracable(false);
    }
}

// Disabling stops Consume before it can reach Use(false), so the torque has to be restored here.
void Nitro::DisableStep() {
    if (carController)
        carController->engineTorque = defaultTorque;
    Upgrade::DisableStep();
}

void Nitro::SetValue(int v) {
    value = v;
    // Both sides are cast because integer division would show 0 for every level below full; 37
    // gives 0.37.
    NotifyUI(static_cast<float>(v) / static_cast<float>(MaxValue));
    NotifyAdsUI(v != MaxValue);
    if (UsableUpgradeItemUI* item = UsableUI())
        item->SetInteracable(v > 1);
}

void Nitro::OnPickUp() {
    SetValue(MaxValue);
}

void Nitro::Use(bool isStart) {
    if (!isStart) {
        if (carController)
            carController->engineTorque = defaultTorque;
        // Ends every running Consume, including those added by repeated presses; one left over
        // would keep draining the tank at normal torque.
        StopAllRoutines();
        if (nitroParticles)
            nitroParticles->SetActive(false);
        return;
    }
    if (value <= 0)
        return;
    if (carController)
        carController->engineTorque = torque;
    // A second press without a release burns a second stream: the tank drains twice as fast.
    StartRoutine(Consume());
    if (nitroParticles)
        nitroParticles->SetActive(true);
}

platform::Routine Nitro::Consume() {
    while (true) {
        co_await platform::WaitSeconds{TimeStep};
        SetValue(value - ConsumeValue);
        // Zero itself does not stop the burn: a full tank reaches 0 after 100 steps and stops on
        // the 101st, about 10.1 s in. The -1 is then set back to 0.
        if (value < 0) {
            SetValue(0);
            Use(false);
            co_return;
        }
    }
}

void Nitro::DescribeFields(platform::FieldList<Nitro>& fields) {
    DescribeUpgradeFields(fields)
        .Field("torque", &Nitro::torque)
        .Min(0)
        .Field("nitroParticles", &Nitro::nitroParticles);
}

}  // namespace crumple::pickups
