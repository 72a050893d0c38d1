/*
 * Looks up a scene's input system and returns its state's address, or null without one.
 */
#include "platform/app/InputSystem.h"

#include "platform/scene/Scene.h"

namespace crumple::platform {

const InputState* InputSystem::Of(const Scene& scene) {
    const auto* system = scene.GetSystem<InputSystem>();
    return system ? &system->State() : nullptr;
}

}  // namespace crumple::platform
