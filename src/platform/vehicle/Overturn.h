#pragma once

namespace crumple::platform {

/// What the overturn check looks at in one frame.
struct OverturnInputs {
    float speed = 0;         ///< km/h
    bool kinematic = false;  ///< the car's body is moved by its transform
    bool canControl = true;
    bool engineRunning = true;
    bool automaticReset = true;  ///< the package setting
    float rollDegrees = 0;       ///< rotation about the car's forward axis, 0 to 360
    float seconds = 0;           ///< length of this frame (scaled s)
};

/// What the car should do about it this frame.
struct OverturnVerdict {
    bool checked = false;  ///< the conditions held, so the roll was looked at
    bool tilted = false;   ///< on its side or roof: the shadow projector goes off (else on)
    bool reset = false;    ///< set the car upright now
};

/// How far past the upright a car may roll before it counts as overturned (degrees).
inline constexpr float OverturnRollLimit = 60;
/// Tilted time that triggers the reset (scaled s).
inline constexpr float OverturnResetSeconds = 3;

/// One frame of the overturn check. `tiltSeconds` gathers tilted frames and is kept while the
/// car stands upright again; it returns to zero only when the car is reset, so that a car that
/// keeps rocking onto its side is still put back on its wheels.
OverturnVerdict CheckOverturn(const OverturnInputs& inputs, float& tiltSeconds);

}  // namespace crumple::platform
