/*
 * Switches the object off on creation in Emscripten builds; elsewhere it does nothing.
 */
#include "platform/app/DesktopOnly.h"

#include "platform/scene/SceneObject.h"

namespace crumple::platform {

void DesktopOnly::OnCreate() {
#ifdef __EMSCRIPTEN__
    Object().SetActive(false);
#endif
}

}  // namespace crumple::platform
