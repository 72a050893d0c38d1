/*
 * Points the inherited boost at the UpgradableHealth found up the hierarchy; the timing and the
 * fields come from InstantUpgrade.
 */
#include "pickups/ArmorUpgrade.h"

#include "pickups/UpgradeTargets.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/SceneObject.h"

namespace crumple::pickups {

void ArmorUpgrade::OnCreate() {
    upgradable = Object().GetComponentInParent<UpgradableHealth>();
}

void ArmorUpgrade::DescribeFields(platform::FieldList<ArmorUpgrade>& fields) {
    DescribeBoostFields(fields);
}

}  // namespace crumple::pickups
