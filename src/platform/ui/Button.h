#pragma once

#include "platform/core/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UiBinding.h"

namespace crumple::platform {

/// A control that touches press. It fires `onPress` when the first finger lands on it,
/// `onRelease` when the last one lets go (hold controls: pedals, nitro), and `onClick` when a
/// finger lifts while still on it. Its tint is multiplied into the graphics of its object.
class Button : public Component {
public:
    bool interactable = true;
    Color normalColor = Color::White();
    Color pressedColor = {0.78f, 0.78f, 0.78f, 1};
    Color disabledColor = {0.78f, 0.78f, 0.78f, 0.5f};
    UiBinding onClick;
    UiBinding onPress;
    UiBinding onRelease;

    /// A button that stops accepting presses lets go of those it holds, so that a hold control
    /// never sticks down.
    void SetInteractable(bool value);
    bool IsPressed() const { return holders_ > 0; }
    Color Tint() const;

    /// A finger landed on it, or slid onto it.
    void PointerDown();
    /// A finger let go or slid away; `click` when it lifted while still over the button.
    void PointerUp(bool click);
    /// Presses and clicks it as a quick tap would (scripts, keyboard shortcuts); refuses it
    /// while it takes no presses.
    void Click();
    /// Tells the player it was pressed while it takes no presses (the scene's ButtonFeedback
    /// clicks and shakes it); does nothing while it is hidden.
    void Refuse();

    void OnDisable() override;

    static void DescribeFields(FieldList<Button>& fields);
    static void DescribeOperations(OperationList<Button>& operations);

private:
    void ReleaseAll();

    int holders_ = 0;
};

}  // namespace crumple::platform
