/*
 * Counts the fingers holding a button and turns changes of that count into bindings: onPress on
 * the step from 0 to 1, onRelease on the step back to 0. Disabling the button or making it not
 * interactable drops all holds at once through ReleaseAll. Click takes the same path as a finger
 * that lands and lifts.
 */
#include "platform/ui/Button.h"

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/ui/ButtonFeedback.h"
#include "platform/ui/UiSystem.h"

namespace crumple::platform {

void Button::SetInteractable(bool value) {
    interactable = value;
    if (!interactable)
        ReleaseAll();
}

Color Button::Tint() const {
    if (!interactable)
        return disabledColor;
    return IsPressed() ? pressedColor : normalColor;
}

namespace {

void Tell(Button& button, UiSystem::ButtonEvent event) {
    auto* ui = button.GetScene().GetSystem<UiSystem>();
    if (ui && ui->buttonWatch)
        ui->buttonWatch(button, event);
}

}  // namespace

void Button::PointerDown() {
    if (!interactable || !IsActiveAndEnabled())
        return;
    Tell(*this, UiSystem::ButtonEvent::Down);
    if (holders_++ == 0)
        onPress.Invoke();
}

void Button::PointerUp(bool click) {
    // A finger whose hold ReleaseAll has already dropped ends here, so it causes neither a second
    // onRelease nor a click.
    if (holders_ == 0)
        return;
    Tell(*this, click ? UiSystem::ButtonEvent::UpClick : UiSystem::ButtonEvent::Up);
    if (--holders_ == 0)
        onRelease.Invoke();
    // `interactable` is read after onRelease has run, so a handler that switches the button off
    // there also stops the click.
    if (click && interactable) {
        // Hold controls (pedals, nitro) bind no click and stay quiet.
        if (onClick.IsBound())
            if (auto* feedback = GetScene().FindObjectOfType<ButtonFeedback>())
                feedback->Clicked(*this);
        onClick.Invoke();
    }
}

void Button::Click() {
    if (!IsActiveAndEnabled())
        return;
    if (!interactable) {
        Refuse();
        return;
    }
    // With one finger already on the button the count goes 1, 2, 1, so only onClick fires.
    PointerDown();
    PointerUp(true);
}

void Button::Refuse() {
    if (!IsActiveAndEnabled())
        return;
    if (auto* feedback = GetScene().FindObjectOfType<ButtonFeedback>())
        feedback->Refused(*this);
}

void Button::OnDisable() {
    ReleaseAll();
}

void Button::ReleaseAll() {
    if (holders_ == 0)
        return;
    // Zeroed before the binding runs, so a handler that leads back here finds nothing held and
    // cannot release twice.
    holders_ = 0;
    onRelease.Invoke();
}

void Button::DescribeFields(FieldList<Button>& fields) {
    fields.Field("interactable", &Button::interactable)
        .Field("normalColor", &Button::normalColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("onClick", &Button::onClick)
        .Field("onPress", &Button::onPress)
        .Field("onRelease", &Button::onRelease);
}

void Button::DescribeOperations(OperationList<Button>& operations) {
    operations.Operation("SetInteractable", &Button::SetInteractable)
        .Operation("Click", &Button::Click);
}

}  // namespace crumple::platform
