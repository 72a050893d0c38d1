/*
 * Merges a burst of Play calls into one sound. Each call cancels the waiting routine, starts Play1
 * anew and sets a freshly drawn clip on the source.
 */
#include "match/Anouncer.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"

namespace crumple::match {

void Anouncer::OnStart() {
    if (!music)
        music = Object().GetComponent<platform::AudioSource>();
}

void Anouncer::Play() {
    StopRoutine(pending_);
    pending_ = StartRoutine(Play1());
    // An empty playlist keeps whatever clip the source has rather than indexing nothing.
    if (!playlist.empty() && music) {
        // Drawn now, not after the wait: Play1 plays whatever clip the source holds when its
        // second is up.
        music->clip = playlist[GetScene().GetRandom().Range(0, static_cast<int>(playlist.size()))];
    }
}

platform::Routine Anouncer::Play1() {
    co_await platform::WaitSeconds{1};
    if (music)
        music->Play();
}

void Anouncer::DescribeFields(platform::FieldList<Anouncer>& fields) {
    fields.Field("playlist", &Anouncer::playlist).Field("music", &Anouncer::music);
}

}  // namespace crumple::match
