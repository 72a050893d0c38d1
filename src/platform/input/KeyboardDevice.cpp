#include "platform/input/KeyboardDevice.h"

namespace crumple::platform {

DriverControls KeyboardDevice::Read(Scene& scene, const CarView& car) {
    (void)scene;
    (void)car;
    const KeyboardState& down = sharedKeys_ ? *sharedKeys_ : keys;
    const KeyBindings& bound = sharedBindings_ ? *sharedBindings_ : bindings;
    auto held = [&](InputAction a) { return bound.IsHeld(down, a) ? 1.0f : 0.0f; };
    DriverControls c;
    c.throttle = held(InputAction::Throttle);
    c.brake = held(InputAction::Brake);
    // Both steering keys together cancel out, as on a pad held in both directions.
    c.steer = held(InputAction::SteerRight) - held(InputAction::SteerLeft);
    c.handbrake = held(InputAction::Handbrake);
    c.boost = held(InputAction::Nitro);
    return c;
}

}  // namespace crumple::platform
