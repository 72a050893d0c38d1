#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"

namespace crumple::platform {

class VehicleController;

/// The running engine's sound, on a car's root next to its VehicleController: a looping clip
/// pitched by engine speed and louder with throttle, silent while the engine is off.
class EngineSound : public Component {
public:
    Ref<AudioSource> source;          ///< plays the engine loop (its clip is looped)
    float idlePitch = 0.45f;          ///< pitch at the car's idle rpm
    float redlinePitch = 2.1f;        ///< pitch at its redline
    float idleVolume = 0.2f;          ///< volume with the throttle shut
    float fullThrottleVolume = 0.5f;  ///< volume with the throttle open
    float volumeResponse = 6;         ///< how fast the volume follows the throttle (1/s)

    /// Pitch for an engine speed, between idlePitch and redlinePitch.
    float PitchAt(float rpm) const;

    void OnCreate() override;
    void OnFrame() override;

    static void DescribeFields(FieldList<EngineSound>& fields);

private:
    Ref<VehicleController> vehicle_;
    float throttleVolume_ = 0;
};

}  // namespace crumple::platform
