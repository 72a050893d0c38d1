/*
 * Drives a looping AudioSource from the car's state: pitch follows engine speed directly, while
 * volume eases toward a level set by the driving pedal and the fuel. The vehicle is looked up once
 * on creation, and a frame without it or the source does nothing. A stopped engine stops the
 * source, and the loop starts again once it runs.
 */
#include "platform/vehicle/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameTime.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/vehicle/VehicleController.h"

namespace crumple::platform {

float EngineSound::PitchAt(float rpm) const {
    const VehicleController* car = vehicle_.Get();
    float idle = car ? car->idleRpm : 900;
    float redline = car ? car->redlineRpm : 6400;
    // With idle 900 and redline 6400, 3650 rpm gives 0.5, halfway between the pitches. The floor
    // of 1 keeps the divisor positive when redline is not above idle.
    float share = std::clamp((rpm - idle) / std::max(redline - idle, 1.0f), 0.0f, 1.0f);
    return idlePitch + (redlinePitch - idlePitch) * share;
}

void EngineSound::OnCreate() {
    vehicle_ = Object().GetComponent<VehicleController>();
    throttleVolume_ = idleVolume;
}

void EngineSound::OnFrame() {
    VehicleController* car = vehicle_.Get();
    AudioSource* sound = source.Get();
    if (!car || !sound)
        return;
    if (!car->engineRunning) {
        if (sound->IsPlaying())
            sound->Stop();
        return;
    }
    if (!sound->IsPlaying()) {
        sound->loop = true;
        sound->Play();
    }
    // In reverse the brake pedal drives.
    float pedal = car->direction < 0 ? car->brakeInput : car->gasInput;
    float throttle = std::clamp(pedal * car->fuelInput, 0.0f, 1.0f);
    float target = idleVolume + (fullThrottleVolume - idleVolume) * throttle;
    // Share of the remaining gap closed this frame: a response of 6 over 1/60 s gives about 0.095.
    // A long frame cannot push it past 1, so the volume does not overshoot.
    float follow = 1 - std::exp(-volumeResponse * GetScene().Time().DeltaTime());
    throttleVolume_ += (target - throttleVolume_) * follow;
    sound->volume = throttleVolume_;
    sound->pitch = PitchAt(car->EngineRpm());
}

void EngineSound::DescribeFields(FieldList<EngineSound>& fields) {
    fields.Field("source", &EngineSound::source)
        .Field("idlePitch", &EngineSound::idlePitch)
        .Field("redlinePitch", &EngineSound::redlinePitch)
        .Field("idleVolume", &EngineSound::idleVolume)
        .Field("fullThrottleVolume", &EngineSound::fullThrottleVolume)
        .Field("volumeResponse", &EngineSound::volumeResponse);
}

}  // namespace crumple::platform
