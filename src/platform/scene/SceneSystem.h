#pragma once

namespace crumple::platform {

/// A per-scene service that takes part in the frame loop, such as the physics world or the
/// navigation mesh. Systems are called in the order they were added.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    /// After the scene's objects of a loaded scene file have been created and enabled.
    virtual void OnSceneLoaded() {}
    /// Once per physics step, after the components' physics-step hooks.
    virtual void FixedStep(float seconds) { (void)seconds; }
    /// Once per frame, after the late hooks: drawing and visibility reports.
    virtual void Render() {}
};

}  // namespace crumple::platform
