#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::platform {

/// Plays a clip. Without an audio device playback still advances with the frame clock, so that
/// headless runs and tests see the same playing state a player would hear.
class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    bool playOnAwake = true;  ///< starts playing when first enabled with a clip
    bool loop = false;
    float volume = 1.0f;  ///< 0 to 1

    /// Starts the clip from its beginning; does nothing without a clip.
    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    /// Seconds into the clip.
    double PlaybackTime() const { return playbackTime_; }
    /// How many times Play started the clip; a device backend reads new plays from it.
    int PlayCount() const { return playCount_; }

    void OnEnable() override;
    void OnFrame() override;

    static void DescribeFields(FieldList<AudioSource>& fields);

private:
    bool playing_ = false;
    bool awakePlayed_ = false;
    double playbackTime_ = 0;
    int playCount_ = 0;
};

/// Clips in data files are named by their resource name.
template <>
struct FieldCodec<std::shared_ptr<const AudioClip>> {
    static void Check(const nlohmann::json& v, const CheckContext& ctx);
    static void Apply(const nlohmann::json& v, std::shared_ptr<const AudioClip>& out,
                      const ApplyContext& ctx);
};

}  // namespace crumple::platform
