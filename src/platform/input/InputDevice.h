#pragma once

#include "platform/core/Vec3.h"

namespace crumple::platform {

class Scene;
class SceneObject;

/// What a driver asks of a car in one frame. Pedals are 0 to 1; steer is -1 (left) to 1 (right).
struct DriverControls {
    float throttle = 0;
    float brake = 0;
    float steer = 0;
    float handbrake = 0;
    float boost = 0;
};

/// The car an input device drives, as the device may see it: the input library knows nothing of
/// the vehicle package, so the controller hands over this summary.
struct CarView {
    SceneObject* object = nullptr;   ///< the car's root object
    Vec3 position;                   ///< world (m)
    Vec3 forward = Vec3::Forward();  ///< world, unit
    float speed = 0;                 ///< km/h, never negative
    int direction = 1;               ///< +1 forward, -1 reverse
};

/// A source of the player's controls (keyboard, autopilot; later gamepad and touch). The car's
/// controller calls Read once per frame while the player may drive.
class InputDevice {
public:
    virtual ~InputDevice() = default;
    /// The controls for this frame; may keep state between frames (timers use scaled time).
    virtual DriverControls Read(Scene& scene, const CarView& car) = 0;
    /// Whether the car drives itself now (headless runs, a script's autopilot): the game may
    /// then play the player's other controls too, such as the weapons.
    virtual bool IsAutopilot() const { return false; }
};

}  // namespace crumple::platform
