/*
 * Switches its object off on creation in an Emscripten build; elsewhere that happens only when
 * LeaveOut is called.
 */
#include "platform/ui/DesktopOnly.h"

#include "platform/scene/SceneObject.h"

namespace crumple::platform {

void DesktopOnly::OnCreate() {
#ifdef __EMSCRIPTEN__
    LeaveOut();
#endif
}

void DesktopOnly::LeaveOut() {
    leftOut_ = true;
    Object().SetActive(false);
}

bool DesktopOnly::IsLeftOut() const {
    return leftOut_ && !Object().ActiveSelf();
}

}  // namespace crumple::platform
