/*
 * Plays a scene's playlist in a loop and, in a second component, keeps an object facing a target.
 * OnStart picks the first track from the scene's seed; OnFrame then moves on through NextClip when
 * the source has stopped or the track's time is up. SetTrack loads a track and restarts the time
 * count, and Play has to follow it for the track to be heard.
 */
#include "shell/MusicPlayer.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameTime.h"
#include "platform/core/Random.h"
#include "platform/scene/CheckContext.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Json.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace crumple::shell {

namespace {

/// Mixed into the scene's seed, so the first track is reproducible without drawing from the
/// scene's own random source, which the match's draws rely on.
constexpr std::uint64_t FirstTrackStream = 0x6d75736963ull;

}  // namespace

void MusicPlayer::OnStart() {
    music = Object().GetComponent<platform::AudioSource>();
    if (playlist.empty() || !music.Get())
        return;
    // A generator of its own, seeded from the scene, so the same seed and playlist start on the
    // same track.
    platform::Random random(GetScene().Seed() ^ FirstTrackStream);
    currentClip = random.Range(0, static_cast<int>(playlist.size()));
    SetTrack(currentClip);
    Play();
}

// Callers must have checked that the source exists and the index lies in the playlist; neither is
// tested here. A null clip gets length 0, so OnFrame passes over it.
void MusicPlayer::SetTrack(int index) {
    currentClip = index;
    platform::AudioSource& source = *music.Get();
    source.clip = playlist[static_cast<std::size_t>(index)];
    playedTime = 0;
    clipLength = source.clip ? static_cast<float>(source.clip->Length()) : 0;
}

void MusicPlayer::Play() {
    if (auto* source = music.Get())
        source->Play();
}

void MusicPlayer::Pause() {
    if (auto* source = music.Get())
        source->Pause();
}

void MusicPlayer::NextClip() {
    if (playlist.empty() || !music.Get())
        return;
    int next = currentClip + 1;
    // Wraps at the end: in a list of three, index 2 leads to 3, which becomes 0. A single track
    // starts over.
    SetTrack(next >= static_cast<int>(playlist.size()) ? 0 : next);
    Play();
}

void MusicPlayer::OnFrame() {
    platform::AudioSource* source = music.Get();
    if (!source || playlist.empty())
        return;
    if (!source->IsPlaying())
        NextClip();
    // Counted here and not read from the source, so a track also ends when its length in game time
    // has passed.
    playedTime += GetScene().Time().DeltaTime();
    if (clipLength <= playedTime)
        NextClip();
}

void MusicPlayer::DescribeFields(platform::FieldList<MusicPlayer>& fields) {
    fields.Field("playlist", &MusicPlayer::playlist).Required();
}

void MusicPlayer::DescribeOperations(platform::OperationList<MusicPlayer>& operations) {
    operations.Operation("Play", &MusicPlayer::Play)
        .Operation("Pause", &MusicPlayer::Pause)
        .Operation("NextClip", &MusicPlayer::NextClip);
}

void MusicPlayer::CheckData(const nlohmann::json& fields, const platform::CheckContext& ctx) {
    // The contains test must come first, since reading a missing key of a const JSON object is
    // undefined. A null playlist counts as empty, just like [].
    if (!fields.contains("playlist") || fields["playlist"].empty())
        ctx.At("playlist").Fail("a music player needs at least one track");
}

void View::OnFrame() {
    if (platform::Transform* target = Target.Get())
        GetTransform().LookAt(target->Position());
}

void View::DescribeFields(platform::FieldList<View>& fields) {
    fields.Field("Target", &View::Target).Required();
}

}  // namespace crumple::shell
