/*
 * Runs the opening count as a routine started by OnStart, while OnFrame renews the hold on the
 * roster every frame, because cars may join it after the count began. Both use HoldCars, which
 * sets the held flag of the GameController's targets.
 */
#include "match/StartCountdown.h"

#include <string>

#include "match/GameController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameTime.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"

namespace crumple::match {

void StartCountdown::OnStart() {
    // A source set in the scene wins; with none found either, Sound stays silent and the count
    // goes on.
    if (!source)
        source = Object().GetComponent<platform::AudioSource>();
    StartRoutine(Count());
}

void StartCountdown::OnFrame() {
    if (counting_)
        HoldCars(true);
}

void StartCountdown::HoldCars(bool held) {
    GameController* controller = GameController::Instance();
    if (!controller)
        return;
    for (const auto& car : controller->targets) {
        if (car)
            car->held = held;
    }
}

void StartCountdown::Sound(const std::shared_ptr<const platform::AudioClip>& clip) {
    if (source && clip)
        source->PlayOneShot(clip);
}

platform::Routine StartCountdown::Count() {
    // The spawner makes the cars during the first frame: hold them before their first step.
    HoldCars(true);
    if (label)
        label->Object().SetActive(true);
    // Each number is due a whole second after the start, so frame-sized overshoots of the
    // waits do not add up over the count.
    const double start = GetScene().Time().Time();
    // With seconds at 0 the loop is skipped and the cars are let go at once.
    for (int n = seconds; n > 0; --n) {
        if (label)
            label->text = std::to_string(n);
        Sound(beep);
        // For 3 seconds the numbers end at start + 1, + 2 and + 3; if the first wait ends at 1.02,
        // the next lasts 0.98.
        double due = start + (seconds - n + 1);
        co_await platform::WaitSeconds{due - GetScene().Time().Time()};
    }
    // Cleared before the release, or OnFrame would hold the cars again.
    counting_ = false;
    HoldCars(false);
    if (label)
        label->text = "GO!";
    Sound(go);
    co_await platform::WaitSeconds{goShownSeconds};
    if (label)
        label->Object().SetActive(false);
}

void StartCountdown::DescribeFields(platform::FieldList<StartCountdown>& fields) {
    fields.Field("seconds", &StartCountdown::seconds)
        .Range(0, 10)
        .Field("goShownSeconds", &StartCountdown::goShownSeconds)
        .Range(0, 10)
        .Field("label", &StartCountdown::label)
        .Field("source", &StartCountdown::source)
        .Field("beep", &StartCountdown::beep)
        .Field("go", &StartCountdown::go);
}

}  // namespace crumple::match
