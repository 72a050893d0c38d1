#pragma once

#include "platform/input/InputState.h"
#include "platform/scene/SceneSystem.h"

namespace crumple::platform {

class Scene;

/// Lets a scene's components see what the player's hands do this frame (the pause key, a pad's
/// start button). Whoever owns the input adds it to each scene; a scene without one has no
/// player at the controls.
class InputSystem final : public SceneSystem {
public:
    /// `state` must outlive the scene.
    explicit InputSystem(const InputState& state) : state_(state) {}

    /// The scene's input, or null when nobody plays it.
    static const InputState* Of(const Scene& scene);

    const InputState& State() const { return state_; }

private:
    const InputState& state_;
};

}  // namespace crumple::platform
