#include "platform/input/KeyboardDevice.h"

namespace crumple::platform {

namespace {

float Held(const KeyboardState& keys, Key a, Key b) {
    return keys.IsDown(a) || keys.IsDown(b) ? 1.0f : 0.0f;
}

}  // namespace

DriverControls KeyboardDevice::Read(Scene& scene, const CarView& car) {
    (void)scene;
    (void)car;
    DriverControls c;
    c.throttle = Held(keys, Key::Up, Key::W);
    c.brake = Held(keys, Key::Down, Key::S);
    // Both steering keys together cancel out, as on a pad held in both directions.
    c.steer = Held(keys, Key::Right, Key::D) - Held(keys, Key::Left, Key::A);
    c.handbrake = keys.IsDown(Key::Space) ? 1.0f : 0.0f;
    c.boost = Held(keys, Key::LeftShift, Key::RightShift);
    return c;
}

}  // namespace crumple::platform
