#pragma once

#include "platform/input/InputState.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneSystem.h"

namespace crumple::platform {

/// Lets a scene's components read the player's keys, pads and touches of this frame. Whoever
/// runs the frame loop (a window, a script, a test) owns the state and adds the system to each
/// scene; headless scenes have none.
class InputSystem : public SceneSystem {
public:
    explicit InputSystem(const InputState& state) : state_(state) {}

    const InputState& State() const { return state_; }

    /// The input of the scene, or null when it has none.
    static const InputState* StateOf(const Scene& scene) {
        auto* system = scene.GetSystem<InputSystem>();
        return system ? &system->state_ : nullptr;
    }

private:
    const InputState& state_;
};

}  // namespace crumple::platform
