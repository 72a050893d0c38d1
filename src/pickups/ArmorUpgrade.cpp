/*
 * Gives the timed boost the car's health component to switch on and off.
 */
#include "pickups/ArmorUpgrade.h"

#include "combat/CarHealth.h"
#include "platform/scene/SceneObject.h"

namespace crumple::pickups {

void ArmorUpgrade::OnCreate() {
    upgradable = Object().GetComponentInParent<combat::CarHealth>();
}

}  // namespace crumple::pickups
