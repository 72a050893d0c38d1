/*
 * Keeps the playback position of one main clip and any number of overlapping one-shots by the
 * game's clock, and describes them as voices for the mix. Play, Pause and Stop only change state;
 * OnFrame moves the positions on and drops what has ended, and CollectVoices turns what remains
 * into voices without changing anything. OnCreate must run before voices are collected, as it
 * gives the main clip its voice id. The codecs at the end read the audio fields from JSON.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/GameTime.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"

namespace crumple::platform {

void AudioSource::Play() {
    if (!clip)
        return;  // nothing to hear; a source added in code gets its clip after it is enabled
    playing_ = true;
    paused_ = false;
    playbackTime_ = 0;
    // The voice id stays the same across plays, so this count, sent as the voice's start, is what
    // shows that the clip began again.
    ++playCount_;
}

// Ends the one-shots as well as the main clip, unlike Pause, which leaves them running.
void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    playbackTime_ = 0;
    oneShots_.clear();
}

// Keeps playbackTime_, so UnPause goes on from the same place. playing_ and paused_ are never both
// set, and a stopped source can be neither paused nor resumed.
void AudioSource::Pause() {
    if (!playing_)
        return;
    playing_ = false;
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!paused_)
        return;
    paused_ = false;
    playing_ = true;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot || oneShot->Length() <= 0)
        return;
    // Each one-shot gets its own voice id, so the same clip can overlap itself and the main clip.
    oneShots_.push_back({std::move(oneShot), volumeScale, 0, NewVoiceId()});
}

SceneObject* AudioSource::PlayClipAtPoint(Scene& scene, std::shared_ptr<const AudioClip> clip,
                                          Vec3 position, float volume) {
    if (!clip)
        return nullptr;
    SceneObject& object = scene.CreateObject("One shot audio");
    object.GetTransform().SetPosition(position);
    auto& source = object.AddComponent<AudioSource>();
    // With this left on, a later disable and enable would start the clip a second time, because
    // awakePlayed_ is still false.
    source.playOnAwake = false;
    source.spatialBlend = 1;
    source.volume = volume;
    // The parameter is empty after this move, so the length further down is read from source.clip.
    source.clip = std::move(clip);
    source.Play();
    // Effects run on scaled time, and so does the delay: the object outlives its sound.
    scene.Destroy(object, static_cast<float>(source.clip->Length()));
    return &object;
}

std::uint64_t AudioSource::NewVoiceId() const {
    return GetScene().GetEngine().Audio().NewVoiceId();
}

float AudioSource::ClampedPitch() const {
    return std::clamp(pitch, MinPitch, MaxPitch);
}

void AudioSource::OnCreate() {
    voiceId_ = NewVoiceId();
}

void AudioSource::OnEnable() {
    // The flag is set only when a clip really starts, so a source enabled without one can still
    // play at a later enable. Once set, enabling again stays silent until Play is called.
    if (playOnAwake && !awakePlayed_ && clip) {
        awakePlayed_ = true;
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnFrame() {
    const GameTime& time = GetScene().Time();
    bool wallClock = group == AudioGroup::Music || ignorePause;
    double step = wallClock ? time.UnscaledDeltaTime() : time.DeltaTime();
    // Taken from the clock alone, before pitch is applied: a frame in which no time passes holds
    // the voices instead of letting them run ahead of their offsets.
    holding_ = step <= 0;
    // At pitch 1.5 a frame of 0.02 s moves 0.03 s through the clip.
    step *= ClampedPitch();
    // Done before the early return below, so one-shots run out even while the main clip is stopped
    // or paused.
    std::erase_if(oneShots_, [step](OneShot& shot) {
        shot.time += step;
        return shot.time >= shot.clip->Length();
    });
    if (!playing_)
        return;
    if (!clip) {
        Stop();
        return;
    }
    double length = clip->Length();
    playbackTime_ += step;
    if (playbackTime_ < length)
        return;
    // Carries the overshoot into the next round: 2.03 s in a 2 s clip becomes 0.03 s. The length
    // test keeps fmod from dividing by zero, which would give NaN.
    if (loop && length > 0)
        playbackTime_ = std::fmod(playbackTime_, length);
    else
        Stop();
}

AudioVoice AudioSource::MakeVoice(const ListenerPose& listener, const AudioMixer& mixer) const {
    AudioVoice voice;
    voice.group = group;
    // A volume of 0.5 under a mixer gain of 0.4 gives 0.2; a one-shot scaled by 0.5 then plays at
    // 0.1.
    voice.gain = std::clamp(volume, 0.0f, 1.0f) * mixer.Gain(group);
    voice.pitch = ClampedPitch();
    voice.paused = holding_;
    float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    voice.spatial = blend > 0;
    // A partly 2D sound is drawn toward the listener: fully 2D sits on it, at full volume.
    Vec3 away = listener.rotation.Inverse() * (GetTransform().Position() - listener.position);
    // A source 10 m away with a blend of 0.25 is placed 2.5 m from the listener, in the same
    // direction.
    voice.position = away * blend;
    voice.minDistance = minDistance;
    // Keeps the fade range from turning inside out: a minimum of 5 with a maximum of 2 gives 5 for
    // both.
    voice.maxDistance = std::max(maxDistance, minDistance);
    return voice;
}

void AudioSource::CollectVoices(std::vector<AudioVoice>& voices, const ListenerPose& listener,
                                const AudioMixer& mixer) const {
    if (!playing_ && !paused_ && oneShots_.empty())
        return;
    AudioVoice base = MakeVoice(listener, mixer);
    // A paused clip is still sent, marked as paused, because a voice missing from the mix is
    // stopped.
    if (playing_ || paused_) {
        AudioVoice voice = base;
        voice.id = voiceId_;
        voice.start = playCount_;
        voice.clip = clip;
        voice.offset = playbackTime_;
        voice.loop = loop;
        voice.paused = base.paused || paused_;
        voices.push_back(std::move(voice));
    }
    // One-shots take only the clock's hold from base, not paused_, and keep the default of not
    // looping.
    for (const OneShot& shot : oneShots_) {
        AudioVoice voice = base;
        voice.id = shot.voiceId;
        voice.clip = shot.clip;
        voice.offset = shot.time;
        voice.gain = base.gain * std::clamp(shot.volumeScale, 0.0f, 1.0f);
        voices.push_back(std::move(voice));
    }
}

void AudioSource::DescribeFields(FieldList<AudioSource>& fields) {
    fields.Field("clip", &AudioSource::clip)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("group", &AudioSource::group)
        .Field("ignorePause", &AudioSource::ignorePause);
}

void FieldCodec<AudioGroup>::Check(const nlohmann::json& v, const CheckContext& ctx) {
    if (!v.is_string() || (v != "effects" && v != "music"))
        ctx.Fail("expected \"effects\" or \"music\"");
}

void FieldCodec<AudioGroup>::Apply(const nlohmann::json& v, AudioGroup& out, const ApplyContext&) {
    // Any value but "music" becomes Effects, so this relies on Check having refused other words.
    out = v == "music" ? AudioGroup::Music : AudioGroup::Effects;
}

void FieldCodec<std::shared_ptr<const AudioClip>>::Check(const nlohmann::json& v,
                                                         const CheckContext& ctx) {
    if (v.is_null())
        return;
    if (!v.is_string())
        ctx.Fail("expected the name of a sound resource, or null");
    std::string error;
    // Loads the clip just to prove that it opens; the library keeps it, so Apply gets the same
    // clip without reading the file again.
    if (!LoadAudioClip(ctx.Assets(), v.get<std::string>(), &error))
        ctx.Fail(error);
}

void FieldCodec<std::shared_ptr<const AudioClip>>::Apply(const nlohmann::json& v,
                                                         std::shared_ptr<const AudioClip>& out,
                                                         const ApplyContext& ctx) {
    out = v.is_null() ? nullptr : LoadAudioClip(ctx.Assets(), v.get<std::string>());
}

}  // namespace crumple::platform
