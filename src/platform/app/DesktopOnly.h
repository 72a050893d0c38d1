#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::platform {

/// Hides its object in the browser build, for controls of what only a desktop game does: a
/// page does not quit (the player closes its tab), and it has no replay viewer.
class DesktopOnly : public Component {
public:
    void OnCreate() override;
};

}  // namespace crumple::platform
