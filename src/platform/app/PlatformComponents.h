#pragma once

namespace crumple::platform {

class ComponentRegistry;

/// Makes the engine's own component types known to scene and template files.
void RegisterPlatformComponents(ComponentRegistry& registry);

}  // namespace crumple::platform
