/*
 * Turns the on-screen driving buttons into driver controls, and shows, hides or scales them as a
 * group. A read polls the buttons afresh and stores nothing. The state kept here is the scene's
 * own layout, recorded by the first resize and used as the base of the later ones.
 */
#include "platform/ui/TouchDriveControls.h"

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace crumple::platform {

namespace {

float Held(const Ref<Button>& button) {
    const Button* b = button.Get();
    // An empty reference counts as a button that is not held, so a HUD may leave controls out.
    return b && b->IsPressed() ? 1.0f : 0.0f;
}

}  // namespace

DriverControls TouchDriveControls::Controls() const {
    DriverControls c;
    c.throttle = Held(throttle);
    c.brake = Held(brake);
    // Right alone gives 1, left alone -1, and both held cancel out to 0.
    c.steer = Held(steerRight) - Held(steerLeft);
    c.handbrake = Held(handbrake);
    c.boost = Held(nitro);
    return c;
}

void TouchDriveControls::SetShown(bool shown) {
    for (Transform* child : GetTransform().Children())
        child->Object().SetActive(shown);
}

void TouchDriveControls::SetSize(float scale) {
    // Recorded before anything is scaled, so that scales do not multiply: 1.5 and then 2 gives
    // twice the scene's size, not three times.
    if (placed_.empty()) {
        for (Transform* child : GetTransform().Children()) {
            if (auto* rect = child->Object().GetComponent<RectTransform>())
                placed_.push_back({rect, rect->sizeDelta, rect->anchoredPosition});
        }
    }
    for (const Placed& p : placed_) {
        if (RectTransform* rect = p.rect.Get()) {
            rect->sizeDelta = p.size * scale;
            rect->anchoredPosition = p.position * scale;
        }
    }
}

void TouchDriveControls::DescribeFields(FieldList<TouchDriveControls>& fields) {
    fields.Field("steerLeft", &TouchDriveControls::steerLeft)
        .Field("steerRight", &TouchDriveControls::steerRight)
        .Field("throttle", &TouchDriveControls::throttle)
        .Field("brake", &TouchDriveControls::brake)
        .Field("handbrake", &TouchDriveControls::handbrake)
        .Field("nitro", &TouchDriveControls::nitro);
}

void TouchDriveControls::DescribeOperations(OperationList<TouchDriveControls>& operations) {
    operations.Operation("SetShown", &TouchDriveControls::SetShown);
}

DriverControls TouchControlsDevice::Read(Scene& scene, const CarView& car) {
    (void)car;
    const auto* controls = scene.FindObjectOfType<TouchDriveControls>();
    // Hidden controls give the same default as a scene without any.
    return controls && controls->IsActiveAndEnabled() ? controls->Controls() : DriverControls{};
}

}  // namespace crumple::platform
