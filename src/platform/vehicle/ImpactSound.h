#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"

namespace crumple::platform {

/// A crash when this object's body hits something, louder the faster the two closed on each
/// other. Put it next to the body that receives the contact reports (a car's root). When two
/// such bodies meet, only the first to hear of it plays: one hit, one crash.
class ImpactSound : public Component {
public:
    std::vector<std::shared_ptr<const AudioClip>> clips;  ///< variants, played in turn
    /// Plays the crashes as one-shots; without one they play at the contact point.
    Ref<AudioSource> source;
    float minImpactSpeed = 3;     ///< slower closing speeds make no sound (m/s)
    float fullImpactSpeed = 25;   ///< from here on the crash is at maxVolume (m/s)
    float quietestVolume = 0.2f;  ///< the volume of a hit just at minImpactSpeed
    float maxVolume = 1;
    float minInterval = 0.12f;  ///< shortest time between two crashes, so a scrape never buzzes (s)
    /// A crash at least this hard shakes the follow camera, harder up to fullShakeSpeed (m/s).
    float shakeImpactSpeed = 15;
    float fullShakeSpeed = 40;
    float shakeRadius = 30;  ///< crashes further from the camera do not shake it (m)

    /// How hard a crash at this closing speed and distance from the camera shakes it, 0 to 1.
    float ShakeFor(float closingSpeed, float cameraDistance) const;

    /// The crash volume for a closing speed; 0 below minImpactSpeed.
    float VolumeFor(float closingSpeed) const;
    /// How many crashes it has played.
    int Played() const { return played_; }
    /// The volume of the last crash it played.
    float LastVolume() const { return lastVolume_; }
    /// When it last played, in scaled game time (s).
    double LastPlayTime() const { return lastTime_; }

    bool ListensForContacts() const override { return true; }
    void OnCollisionBegin(const Collision& collision) override;

    static void DescribeFields(FieldList<ImpactSound>& fields);

private:
    void ShakeCamera(float closingSpeed, Vec3 at);

    double lastTime_ = -1e9;
    int played_ = 0;
    float lastVolume_ = 0;
};

}  // namespace crumple::platform
