/*
 * Gives the timed boost the car's collision damage component to switch on and off.
 */
#include "pickups/DamageUpgrade.h"

#include "combat/CarDamage.h"
#include "platform/scene/SceneObject.h"

namespace crumple::pickups {

void DamageUpgrade::OnCreate() {
    upgradable = Object().GetComponentInParent<combat::CarDamage>();
}

}  // namespace crumple::pickups
