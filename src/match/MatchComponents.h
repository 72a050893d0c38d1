#pragma once

namespace crumple::platform {
class ComponentRegistry;
}

namespace crumple::match {

/// Makes the match, car combat, shell, garage and pickup components known to scene and
/// template files.
void RegisterGameComponents(platform::ComponentRegistry& registry);

}  // namespace crumple::match
