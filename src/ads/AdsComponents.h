#pragma once

namespace crumple::platform {
class ComponentRegistry;
}

namespace crumple::ads {

/// Makes the rewarded-advertising components known to scene and template files.
void RegisterAdsComponents(platform::ComponentRegistry& registry);

}  // namespace crumple::ads
