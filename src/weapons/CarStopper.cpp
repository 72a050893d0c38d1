#include "weapons/CarStopper.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/vehicle/VehicleController.h"
#include "weapons/ComputerDriver.h"

namespace crumple::weapons {

namespace {

constexpr float StopSoundVolume = 0.8f;

void Show(const platform::Ref<platform::SceneObject>& object, bool shown) {
    if (platform::SceneObject* o = object.Get())
        o->SetActive(shown);
}

}  // namespace

void CarStopper::OnCreate() {
    carController = Object().GetComponent<platform::VehicleController>();
    aiCarController = Object().GetComponent<ComputerDriver>();
}

void CarStopper::StopCar() {
    StopRoutine(reactivate_);
    carController->KillEngine();
    carController->brakeInput = 1;
    if (ComputerDriver* driver = aiCarController.Get())
        driver->SetEnabled(false);
    stopped_ = true;
    ++stops_;
    reactivate_ = StartRoutine(ReactivateCar());
    Show(localEffect, true);
    if (audioClip) {
        platform::AudioSource::PlayClipAtPoint(GetScene(), audioClip, GetTransform().Position(),
                                               StopSoundVolume);
    }
}

platform::Routine CarStopper::ReactivateCar() {
    // One wait in the loop: the speed is checked every StopPeriod while the car moves, and once
    // it stands the stop lasts StopTime more. (clang 14 cannot split this coroutine with a loop
    // of waits followed by another wait.)
    for (bool moving = true; moving;) {
        moving = StillMoving();
        co_await platform::WaitSeconds{moving ? StopPeriod : StopTime};
    }
    Reactivate();
}

bool CarStopper::StillMoving() const {
    return carController->speed > StopSpeed;
}

void CarStopper::Reactivate() {
    // A car knocked out of the match meanwhile stays a wreck with its engine off.
    if (carController->canControl)
        carController->StartEngine();
    carController->brakeInput = 0;
    if (ComputerDriver* driver = aiCarController.Get())
        driver->SetEnabled(true);
    Show(localEffect, false);
    stopped_ = false;
}

void CarStopper::OnFrame() {
    if (stopped_ && carController->canControl)
        carController->brakeInput = 1;
}

void CarStopper::DescribeFields(platform::FieldList<CarStopper>& fields) {
    fields.Field("localEffect", &CarStopper::localEffect)
        .Field("audioClip", &CarStopper::audioClip);
}

}  // namespace crumple::weapons
