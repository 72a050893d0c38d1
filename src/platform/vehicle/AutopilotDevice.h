#pragma once

#include "platform/input/InputDevice.h"

namespace crumple::platform {

/// Drives the player's car in headless runs: full throttle toward the nearest other car that is
/// still in play, steering by the angle to it, and backing out for a while when it has been
/// stuck for 2 s.
class AutopilotDevice : public InputDevice {
public:
    float fullSteerAngle = 30;    ///< angle to the target that gives full steering (degrees)
    float stuckSpeed = 3;         ///< below this the car counts as not moving (km/h)
    float stuckSeconds = 2;       ///< how long it may not move before it backs out (s)
    float backOutSeconds = 1.5f;  ///< how long it backs out (s)

    /// Full throttle toward the target, or reverse while backing out; call once per frame.
    DriverControls Read(Scene& scene, const CarView& car) override;

    /// Whether it is reversing away from where it got stuck.
    bool BackingOut() const { return backOutLeft_ > 0; }

private:
    float stuckFor_ = 0;
    float backOutLeft_ = 0;
};

}  // namespace crumple::platform
