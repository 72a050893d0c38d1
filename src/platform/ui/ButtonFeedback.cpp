/*
 * Plays the click and refusal sounds and shakes one refused button at a time. Refused records the
 * button's rectangle, its rest position and the time left. OnFrame then swings the rectangle
 * sideways around that position until StopShake puts it back and clears the record.
 */
#include "platform/ui/ButtonFeedback.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameTime.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace crumple::platform {

void ButtonFeedback::OnCreate() {
    if (!source)
        source = Object().GetComponent<AudioSource>();
}

void ButtonFeedback::Play(const std::shared_ptr<const AudioClip>& clip) {
    if (source && clip)
        source->PlayOneShot(clip);
}

void ButtonFeedback::Clicked(const Button&) {
    Play(clickSound);
}

void ButtonFeedback::Refused(Button& button) {
    Play(refusedSound);
    auto* rect = button.Object().GetComponent<RectTransform>();
    if (!rect)
        return;
    // A second refusal during a shake only restarts the timer: reading the position again in
    // mid-swing would take a displaced place for the rest position. Another button first sends the
    // old one back.
    if (shakenRect_.Get() != rect) {
        StopShake();
        shakenRect_ = rect;
        restAt_ = rect->anchoredPosition;
    }
    shaken_ = &button;
    shakeLeft_ = shakeSeconds;
}

const Button* ButtonFeedback::Shaking() const {
    return shakeLeft_ > 0 ? shaken_.Get() : nullptr;
}

void ButtonFeedback::OnFrame() {
    RectTransform* rect = shakenRect_.Get();
    if (!rect)
        return;
    shakeLeft_ -= GetScene().Time().UnscaledDeltaTime();
    if (shakeLeft_ <= 0) {
        StopShake();
        return;
    }
    // Three swings either way, dying out: a head shake, not a vibration.
    float share = shakeLeft_ / std::max(shakeSeconds, 0.01f);
    // `share` falls from 1 to 0. A twelfth of the way in it is 11/12 and the sine peaks at 1, so a
    // distance of 10 swings about 9.2.
    float swing = std::sin((1 - share) * 6 * 3.14159265f) * share * shakeDistance;
    rect->anchoredPosition = {restAt_.x + swing, restAt_.y};
}

void ButtonFeedback::StopShake() {
    if (RectTransform* rect = shakenRect_.Get())
        rect->anchoredPosition = restAt_;
    shakenRect_ = nullptr;
    shaken_ = nullptr;
    shakeLeft_ = 0;
}

// Without this, a shake cut short would leave the button off its place.
void ButtonFeedback::OnDisable() {
    StopShake();
}

void ButtonFeedback::DescribeFields(FieldList<ButtonFeedback>& fields) {
    fields.Field("source", &ButtonFeedback::source)
        .Field("clickSound", &ButtonFeedback::clickSound)
        .Field("refusedSound", &ButtonFeedback::refusedSound)
        .Field("shakeSeconds", &ButtonFeedback::shakeSeconds)
        .Min(0)
        .Field("shakeDistance", &ButtonFeedback::shakeDistance)
        .Min(0);
}

}  // namespace crumple::platform
