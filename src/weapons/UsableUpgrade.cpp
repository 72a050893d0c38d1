/*
 * Spends stored charges on weapon instances and keeps the HUD item in step. OnPickUp raises
 * `value`, Use lowers it and sets nextUseTime, and CanUse reads both. After a use, a routine feeds
 * the remaining cooldown to the HUD every frame and refreshes the button when it ends.
 */
#include "weapons/UsableUpgrade.h"

#include "pickups/UsableUpgradeItemUI.h"
#include "platform/core/GameTime.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneData.h"

namespace crumple::weapons {

double UsableUpgrade::GameTime() const {
    return GetScene().Time().Time();
}

pickups::UsableUpgradeItemUI* UsableUpgrade::UsableUI() {
    if (!usableUI)
        usableUI = dynamic_cast<pickups::UsableUpgradeItemUI*>(UpgradeUI());
    return usableUI.Get();
}

void UsableUpgrade::StartStep() {
    NotifyUI(0);
    NotifyUsableUI();
}

void UsableUpgrade::NotifyUsableUI() {
    pickups::UsableUpgradeItemUI* item = UsableUI();
    if (!item)
        return;
    item->SetAmount(value);
    item->SetInteracable(value > 0 && GameTime() > nextUseTime);
}

void UsableUpgrade::OnPickUp() {
    ++value;
    NotifyUsableUI();
}

bool UsableUpgrade::CanUse() const {
    return value > 0 && GameTime() > nextUseTime;
}

void UsableUpgrade::Use() {
    if (!CanUse())
        return;
    --value;
    ++uses_;
    nextUseTime = GameTime() + cooldown;
    if (weaponTemplate && place) {
        platform::Transform& at = *place;
        if (isChild) {
            // The template's own local pose stays, now relative to `place`.
            const platform::ObjectData& root = weaponTemplate.data->roots.front();
            // Composes the template root's pose with that of `place`: with no scaling, a root at
            // (0, 0, 2) appears 2 units ahead of `place`.
            GetScene().Instantiate(weaponTemplate, at.TransformPoint(root.position),
                                   at.Rotation() * root.rotation, &at);
        } else {
            GetScene().Instantiate(weaponTemplate, at.Position(), at.Rotation());
        }
    }
    // An earlier indicator routine that has not yet ended would see the new nextUseTime and run on
    // beside the new one.
    StopAllRoutines();
    StartRoutine(NotifyIndicator());
    NotifyUsableUI();
}

platform::Routine UsableUpgrade::NotifyIndicator() {
    while (nextUseTime > GameTime()) {
        // The share of the cooldown still left: used at 30 with a cooldown of 10, it is 0.5 at 35.
        // A zero cooldown never enters the loop, so nothing is divided by it.
        NotifyUI(static_cast<float>((nextUseTime - GameTime()) / cooldown));
        co_await platform::NextFrame{};
    }
    NotifyUsableUI();
}

void UsableUpgrade::DescribeFields(platform::FieldList<UsableUpgrade>& fields) {
    DescribeUpgradeFields(fields)
        .Field("weaponTemplate", &UsableUpgrade::weaponTemplate)
        .Required()
        .Field("place", &UsableUpgrade::place)
        .Required()
        .Field("cooldown", &UsableUpgrade::cooldown)
        .Min(0)
        .Field("isChild", &UsableUpgrade::isChild);
}

}  // namespace crumple::weapons
