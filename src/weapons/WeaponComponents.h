#pragma once

namespace crumple::platform {
class ComponentRegistry;
}

namespace crumple::weapons {

/// Makes the deployable weapons, the stun of a car and the autopilot's use of the weapons known
/// to scene and template files.
void RegisterWeaponComponents(platform::ComponentRegistry& registry);

}  // namespace crumple::weapons
