#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::platform {

/// Hides its object in the browser build, for controls of what only a desktop game does: a
/// page does not quit (the player closes its tab), it has no replay viewer, and its size and
/// fullscreen are the browser's. In a StackLayout the room the control leaves closes up.
class DesktopOnly : public Component {
public:
    void OnCreate() override;

    /// Hides the object for good, as the browser build does when it is created.
    void LeaveOut();
    /// Hidden by LeaveOut and not shown again since.
    bool IsLeftOut() const;

private:
    bool leftOut_ = false;
};

}  // namespace crumple::platform
