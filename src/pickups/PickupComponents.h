#pragma once

namespace crumple::platform {
class ComponentRegistry;
}

namespace crumple::pickups {

/// Makes the pickup, upgrade and upgrade HUD components known to scene and template files.
void RegisterPickupComponents(platform::ComponentRegistry& registry);

}  // namespace crumple::pickups
