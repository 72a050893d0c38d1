/*
 * Binds each weapon component class to the string by which scene and template files name it, so
 * changing a string here breaks the files that still use the old one.
 */
#include "weapons/WeaponComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "weapons/Beam.h"
#include "weapons/CarStopper.h"
#include "weapons/Mine.h"
#include "weapons/ShockBeam.h"
#include "weapons/UsableUpgrade.h"
#include "weapons/WeaponAutopilot.h"

namespace crumple::weapons {

void RegisterWeaponComponents(platform::ComponentRegistry& registry) {
    registry.Register<Mine>("Mine");
    registry.Register<ShockBeam>("ShockBeam");
    registry.Register<Beam>("Beam");
    registry.Register<CarStopper>("CarStopper");
    registry.Register<UsableUpgrade>("UsableUpgrade");
    registry.Register<WeaponAutopilot>("WeaponAutopilot");
}

}  // namespace crumple::weapons
