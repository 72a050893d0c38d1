#pragma once

#include <vector>

#include "platform/core/Vec2.h"
#include "platform/input/InputDevice.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"
#include "platform/ui/RectTransform.h"

namespace crumple::platform {

class Button;

/// The on-screen driving controls of a HUD: the buttons that steer, drive and brake. Any of
/// them may be held together (steer left while on the throttle); those left empty do nothing.
/// They sit under its object, hidden in the scene's data, and are shown on touch screens or when
/// the settings ask for them.
class TouchDriveControls : public Component {
public:
    Ref<Button> steerLeft;
    Ref<Button> steerRight;
    Ref<Button> throttle;
    Ref<Button> brake;
    Ref<Button> handbrake;
    Ref<Button> nitro;

    /// What the held buttons ask of the car now.
    DriverControls Controls() const;
    /// Shows or hides every child of its object; hidden buttons let go and take no touches.
    void SetShown(bool shown);
    /// Scales every child's size and its distance from its anchors by `scale` (1 as laid out in
    /// the scene), so that bigger buttons keep their gaps and their screen edge.
    void SetSize(float scale);

    static void DescribeFields(FieldList<TouchDriveControls>& fields);
    static void DescribeOperations(OperationList<TouchDriveControls>& operations);

private:
    struct Placed {
        Ref<RectTransform> rect;
        Vec2 size, position;  ///< as the scene laid it out
    };
    std::vector<Placed> placed_;  ///< filled by the first SetSize
};

/// Drives the player's car with the scene's on-screen controls; no input while the scene has
/// none or they are hidden.
class TouchControlsDevice : public InputDevice {
public:
    DriverControls Read(Scene& scene, const CarView& car) override;
};

}  // namespace crumple::platform
