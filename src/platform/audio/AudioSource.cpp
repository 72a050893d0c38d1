#include "platform/audio/AudioSource.h"

#include "platform/core/GameTime.h"
#include "platform/scene/Scene.h"

namespace crumple::platform {

void AudioSource::Play() {
    if (!clip)
        return;  // nothing to hear; a source added in code gets its clip after it is enabled
    playing_ = true;
    playbackTime_ = 0;
    ++playCount_;
}

void AudioSource::Stop() {
    playing_ = false;
    playbackTime_ = 0;
}

void AudioSource::OnEnable() {
    if (playOnAwake && !awakePlayed_ && clip) {
        awakePlayed_ = true;
        Play();
    }
}

void AudioSource::OnFrame() {
    if (!playing_)
        return;
    double length = clip->Length();
    playbackTime_ += GetScene().Time().DeltaTime();
    if (playbackTime_ < length)
        return;
    if (loop && length > 0) {
        while (playbackTime_ >= length)
            playbackTime_ -= length;
    } else {
        Stop();
    }
}

void AudioSource::DescribeFields(FieldList<AudioSource>& fields) {
    fields.Field("clip", &AudioSource::clip)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume);
}

void FieldCodec<std::shared_ptr<const AudioClip>>::Check(const nlohmann::json& v,
                                                         const CheckContext& ctx) {
    if (v.is_null())
        return;
    if (!v.is_string())
        ctx.Fail("expected the name of a sound resource, or null");
    if (!LoadAudioClip(ctx.Assets(), v.get<std::string>()))
        ctx.Fail("no sound resource '" + v.get<std::string>() + "'");
}

void FieldCodec<std::shared_ptr<const AudioClip>>::Apply(const nlohmann::json& v,
                                                         std::shared_ptr<const AudioClip>& out,
                                                         const ApplyContext& ctx) {
    out = v.is_null() ? nullptr : LoadAudioClip(ctx.Assets(), v.get<std::string>());
}

}  // namespace crumple::platform
