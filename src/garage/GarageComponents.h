#pragma once

namespace crumple::platform {
class ComponentRegistry;
}

namespace crumple::garage {

/// Makes the garage and progression components known to scene and template files.
void RegisterGarageComponents(platform::ComponentRegistry& registry);

}  // namespace crumple::garage
