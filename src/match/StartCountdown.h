#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

namespace crumple::platform {
class AudioSource;
class SceneObject;
class Text;
}  // namespace crumple::platform

namespace crumple::match {

/// "3", "2", "1", "GO!" over the arena before anyone may drive: every car on the roster, the
/// player's and the computer's alike, is held on its spawn point until the GO. It runs on the
/// game's scaled clock, so a paused game holds the count too.
class StartCountdown : public platform::Component {
public:
    int seconds = 3;                      ///< numbers counted down, one a second
    float goShownSeconds = 0.8f;          ///< how long "GO!" stays up after the cars are let go (s)
    platform::Ref<platform::Text> label;  ///< shows the count; its object is hidden after the GO
    platform::Ref<platform::AudioSource> source;      ///< plays the beeps; this object's when unset
    std::shared_ptr<const platform::AudioClip> beep;  ///< each number
    std::shared_ptr<const platform::AudioClip> go;    ///< the GO

    /// The cars are still held.
    bool Counting() const { return counting_; }

    void OnStart() override;
    /// Holds every car of the roster while counting, including cars spawned since the last frame.
    void OnFrame() override;

    static void DescribeFields(platform::FieldList<StartCountdown>& fields);

private:
    platform::Routine Count();
    void HoldCars(bool held);
    void Sound(const std::shared_ptr<const platform::AudioClip>& clip);

    bool counting_ = true;
};

}  // namespace crumple::match
