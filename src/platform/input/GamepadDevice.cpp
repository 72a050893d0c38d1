/*
 * Copies the active pad's last polled state into one frame's controls, keeping nothing between
 * frames.
 */
#include "platform/input/GamepadDevice.h"

#include <algorithm>

namespace crumple::platform {

DriverControls GamepadDevice::Read(Scene& scene, const CarView& car) {
    (void)scene;
    (void)car;
    DriverControls c;
    const Gamepad* pad = pads_.Active();
    if (!pad)
        return c;
    c.throttle = std::clamp(pad->rightTrigger, 0.0f, 1.0f);
    c.brake = std::clamp(pad->leftTrigger, 0.0f, 1.0f);
    c.steer = pad->Steer();
    // Buttons are only up or down, so these two controls are either 0 or 1.
    c.handbrake = pad->IsDown(GamepadButton::South) ? 1.0f : 0.0f;
    c.boost = pad->IsDown(GamepadButton::East) ? 1.0f : 0.0f;
    return c;
}

}  // namespace crumple::platform
