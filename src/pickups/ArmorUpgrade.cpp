#include "pickups/ArmorUpgrade.h"

#include "pickups/UpgradeTargets.h"
#include "platform/scene/SceneObject.h"

namespace crumple::pickups {

void ArmorUpgrade::OnCreate() {
    upgradable = Object().GetComponentInParent<UpgradableHealth>();
}

}  // namespace crumple::pickups
