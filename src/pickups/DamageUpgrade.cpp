/*
 * Points the inherited boost at the UpgradableDamage found up the hierarchy; the timing and the
 * fields come from InstantUpgrade.
 */
#include "pickups/DamageUpgrade.h"

#include "pickups/UpgradeTargets.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/SceneObject.h"

namespace crumple::pickups {

void DamageUpgrade::OnCreate() {
    upgradable = Object().GetComponentInParent<UpgradableDamage>();
}

void DamageUpgrade::DescribeFields(platform::FieldList<DamageUpgrade>& fields) {
    DescribeBoostFields(fields);
}

}  // namespace crumple::pickups
