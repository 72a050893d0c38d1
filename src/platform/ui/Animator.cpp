/*
 * Keeps a state name and a clock and turns them into a pose. Play sets the name and rewinds the
 * clock, OnFrame advances it, and Pose samples the clip at that time. The clip is looked up by
 * name on each use, so of two clips with the same name the first wins.
 */
#include "platform/ui/Animator.h"

#include "platform/core/GameTime.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"

namespace crumple::platform {

void Animator::Play(const std::string& state) {
    currentState = state.empty() ? defaultState : state;
    clipTime_ = 0;
    ++playCount;
}

const AnimationClip* Animator::Current() const {
    if (currentState.empty())
        return nullptr;
    for (const auto& clip : clips) {
        if (clip.name == currentState)
            return &clip;
    }
    return nullptr;
}

AnimationPose Animator::Pose() const {
    const AnimationClip* clip = Current();
    return clip ? clip->Sample(clipTime_) : AnimationPose{};
}

bool Animator::IsPlaying() const {
    const AnimationClip* clip = Current();
    return clip && (clip->loop || clipTime_ < clip->Length());
}

void Animator::OnFrame() {
    // While no clip has the current name the clock stands still, and the pose stays at rest.
    if (!Current())
        return;
    GameTime& time = GetScene().Time();
    clipTime_ += unscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime();
}

void Animator::DescribeFields(FieldList<Animator>& fields) {
    fields.Field("defaultState", &Animator::defaultState)
        .Field("clips", &Animator::clips)
        .Field("unscaledTime", &Animator::unscaledTime);
}

void Animator::DescribeOperations(OperationList<Animator>& operations) {
    operations.Operation("Play", &Animator::Play);
}

}  // namespace crumple::platform
