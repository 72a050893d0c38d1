#include "pickups/DamageUpgrade.h"

#include "pickups/UpgradeTargets.h"
#include "platform/scene/SceneObject.h"

namespace crumple::pickups {

void DamageUpgrade::OnCreate() {
    upgradable = Object().GetComponentInParent<UpgradableDamage>();
}

}  // namespace crumple::pickups
