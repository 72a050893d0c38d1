#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMix.h"
#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::platform {

struct AudioMixer;

/// Where the sound is heard from: the listener's world pose.
struct ListenerPose {
    Vec3 position;
    Quat rotation = Quat::Identity();
};

/// Plays a clip, and one-shot clips over it. Playback advances with the game's clock whatever the
/// device, so headless runs and tests see the same playing state a player would hear: effects run
/// on scaled time (a paused game holds them), music on wall time. Pitch speeds playback up.
class AudioSource : public Component {
public:
    static constexpr float MinPitch = 0.05f;
    static constexpr float MaxPitch = 3.0f;

    std::shared_ptr<const AudioClip> clip;
    bool playOnAwake = true;  ///< starts playing when first enabled with a clip
    bool loop = false;
    float volume = 1.0f;      ///< 0 to 1
    float pitch = 1.0f;       ///< playback speed, kept within MinPitch to MaxPitch
    float spatialBlend = 0;   ///< 0 heard alike everywhere (2D) to 1 placed at the object (3D)
    float minDistance = 5;    ///< a 3D sound is at full volume up to here (m)
    float maxDistance = 150;  ///< and fades no further beyond here (m)
    AudioGroup group = AudioGroup::Effects;  ///< which mixer volume applies
    /// Plays on wall time like music, though in the effects' volume: the interface's sounds,
    /// heard in a paused game too.
    bool ignorePause = false;

    /// Starts the clip from its beginning; does nothing without a clip.
    void Play();
    /// Stops the clip and every one-shot.
    void Stop();
    /// Holds the clip where it is; IsPlaying is false until Play or UnPause.
    void Pause();
    void UnPause();
    /// Plays `oneShot` once at `volumeScale` of the source's volume, over whatever else plays.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
    /// Plays a clip once at a world point from a new object that removes itself when it ends;
    /// it stays where it was put. Returns that object, or null without a clip.
    static SceneObject* PlayClipAtPoint(Scene& scene, std::shared_ptr<const AudioClip> clip,
                                        Vec3 position, float volume = 1.0f);

    /// The clip or a one-shot is playing.
    bool IsPlaying() const { return playing_ || !oneShots_.empty(); }
    bool IsPaused() const { return paused_; }
    /// Seconds into the clip.
    double PlaybackTime() const { return playbackTime_; }
    /// How many times Play started the clip.
    int PlayCount() const { return playCount_; }
    /// One-shots still playing.
    int OneShotCount() const { return static_cast<int>(oneShots_.size()); }

    /// Adds what this source sounds like now to a frame's mix.
    void CollectVoices(std::vector<AudioVoice>& voices, const ListenerPose& listener,
                       const AudioMixer& mixer) const;

    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;

    static void DescribeFields(FieldList<AudioSource>& fields);

private:
    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        float volumeScale = 1;
        double time = 0;
        std::uint64_t voiceId = 0;
    };

    std::uint64_t NewVoiceId() const;
    float ClampedPitch() const;
    AudioVoice MakeVoice(const ListenerPose& listener, const AudioMixer& mixer) const;

    bool playing_ = false;
    bool paused_ = false;
    bool awakePlayed_ = false;
    bool holding_ = false;  ///< the clock did not move this frame: the device holds the sound too
    double playbackTime_ = 0;
    int playCount_ = 0;
    std::uint64_t voiceId_ = 0;
    std::vector<OneShot> oneShots_;
};

/// Groups in data files are "effects" or "music".
template <>
struct FieldCodec<AudioGroup> {
    static void Check(const nlohmann::json& v, const CheckContext& ctx);
    static void Apply(const nlohmann::json& v, AudioGroup& out, const ApplyContext& ctx);
};

/// Clips in data files are named by their resource name.
template <>
struct FieldCodec<std::shared_ptr<const AudioClip>> {
    static void Check(const nlohmann::json& v, const CheckContext& ctx);
    static void Apply(const nlohmann::json& v, std::shared_ptr<const AudioClip>& out,
                      const ApplyContext& ctx);
};

}  // namespace crumple::platform
