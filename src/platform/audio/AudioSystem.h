#pragma once

#include "platform/audio/AudioMix.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/SceneSystem.h"

namespace crumple::platform {

class AudioOutput;
class Scene;

/// Hands the scene's sounds to the audio output once per frame, heard from the listener.
class AudioSystem final : public SceneSystem {
public:
    AudioSystem(Scene& scene, AudioOutput& output) : scene_(scene), output_(output) {}

    /// Where the scene listens from this frame.
    ListenerPose Listener() const;
    void Render() override;

private:
    Scene& scene_;
    AudioOutput& output_;
    AudioMix mix_;
    std::vector<AudioSource*> sources_;  ///< kept between frames, so a frame allocates nothing
};

}  // namespace crumple::platform
