#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

namespace crumple::platform {
class AudioSource;
}

namespace crumple::match {

/// Plays a random voice line one second after the last of a burst of hits.
class Anouncer : public platform::Component {
public:
    std::vector<std::shared_ptr<const platform::AudioClip>> playlist;
    /// Plays the lines; the audio source on the same object when not set.
    platform::Ref<platform::AudioSource> music;

    /// Asks for a random voice line one second from now, replacing a pending one.
    void Play();
    /// The pending announcement: waits one second, then plays the chosen line.
    platform::Routine Play1();

    void OnStart() override;

    static void DescribeFields(platform::FieldList<Anouncer>& fields);

private:
    platform::RoutineHandle pending_;
};

}  // namespace crumple::match
