#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"

namespace crumple::platform {

class AudioSource;
class Button;
class RectTransform;

/// How the scene's buttons answer a press, one per scene: a soft tick when a button is clicked,
/// and for a button pressed while it takes no presses (a weapon with no charge, an empty nitro
/// tank) a dull click and a short sideways shake of the button.
class ButtonFeedback : public Component {
public:
    Ref<AudioSource> source;  ///< plays the sounds; this object's when unset
    std::shared_ptr<const AudioClip> clickSound;
    std::shared_ptr<const AudioClip> refusedSound;
    float shakeSeconds = 0.3f;
    float shakeDistance = 10;  ///< reference pixels

    /// A button with a click binding was clicked.
    void Clicked(const Button& button);
    /// A button was pressed while it takes no presses.
    void Refused(Button& button);
    /// The button being shaken, if any.
    const Button* Shaking() const;

    void OnCreate() override;
    /// Moves the shaken button; the game's pause does not stop it.
    void OnFrame() override;
    void OnDisable() override;

    static void DescribeFields(FieldList<ButtonFeedback>& fields);

private:
    void Play(const std::shared_ptr<const AudioClip>& clip);
    void StopShake();

    Ref<Button> shaken_;
    Ref<RectTransform> shakenRect_;
    Vec2 restAt_;
    float shakeLeft_ = 0;
};

}  // namespace crumple::platform
