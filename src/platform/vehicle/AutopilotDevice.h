#pragma once

#include <vector>

#include "platform/input/InputDevice.h"

namespace crumple::platform {

class VehicleController;

/// Drives the player's car in headless runs the way a player rams: full throttle toward the
/// nearest other car that is still in play, steering by the angle to it; when it has been
/// shoving that car at a crawl for a while it backs off for a run-up and charges again, so that
/// hits land at speed; and it backs out for a while when it has been stuck for 2 s. While the
/// scene's vehicle registry holds an errand (game code's, such as a repair to fetch), it drives
/// there instead.
class AutopilotDevice : public InputDevice {
public:
    float fullSteerAngle = 30;    ///< angle to the target that gives full steering (degrees)
    float stuckSpeed = 3;         ///< below this the car counts as not moving (km/h)
    float stuckSeconds = 2;       ///< how long it may not move before it backs out (s)
    float backOutSeconds = 1.5f;  ///< how long it backs out (s)
    float shoveRange = 9;         ///< a target this near is being shoved, not chased (m)
    float shoveSpeed = 20;        ///< shoving below this speed gains nothing (km/h)
    float shoveSeconds = 1;       ///< how long it shoves before it backs off (s)
    float backOffSeconds = 3;     ///< the longest it backs off to charge again (s)
    /// It stops backing off once the target is this far, a run-up long enough for a heavy car
    /// to hit at speed (m).
    float runUpDistance = 12;
    float chargeSeconds = 3;  ///< after backing off it drives at the target this long (s)

    /// Full throttle toward the target, or reverse while backing out; call once per frame.
    DriverControls Read(Scene& scene, const CarView& car) override;
    bool IsAutopilot() const override { return true; }

    /// Whether it is reversing away from where it got stuck.
    bool BackingOut() const { return backOutLeft_ > 0; }

private:
    float stuckFor_ = 0;
    float shovingFor_ = 0;
    float chargeLeft_ = 0;
    float backOutLeft_ = 0;
    bool backingOff_ = false;  ///< the reversing is a run-up, not an escape from being stuck
    std::vector<VehicleController*> cars_;  ///< kept between frames, so a frame allocates nothing
};

}  // namespace crumple::platform
