#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/AnimationClip.h"

namespace crumple::platform {

/// Plays an interface animation of its object (a pop-in, a flash): named clips of keyframed
/// scale, alpha and position, advanced by the frame clock. The layout applies the current pose
/// to the object and everything under it.
class Animator : public Component {
public:
    std::string defaultState = "Show";
    std::vector<AnimationClip> clips;
    /// Runs on real time, so that a menu still animates while the game is paused.
    bool unscaledTime = false;

    /// Restarts the clip `state` (the default one when empty). A name without a clip leaves
    /// the element at rest.
    void Play(const std::string& state = {});

    std::string currentState;
    int playCount = 0;  ///< how often Play was called, so a backend notices restarts

    /// The pose to draw this frame: at rest until a clip plays.
    AnimationPose Pose() const;
    /// Seconds since the current clip started.
    double ClipTime() const { return clipTime_; }
    /// True while a clip that does not loop is still short of its end.
    bool IsPlaying() const;

    /// Advances the current clip.
    void OnFrame() override;

    static void DescribeFields(FieldList<Animator>& fields);
    static void DescribeOperations(OperationList<Animator>& operations);

private:
    const AnimationClip* Current() const;

    double clipTime_ = 0;
};

}  // namespace crumple::platform
