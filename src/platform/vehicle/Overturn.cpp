#include "platform/vehicle/Overturn.h"

namespace crumple::platform {

namespace {

/// Only a slow, driveable, player-or-AI car that the game lets reset is looked at.
bool MayReset(const OverturnInputs& in) {
    return in.speed < 5 && !in.kinematic && in.canControl && in.engineRunning && in.automaticReset;
}

}  // namespace

OverturnVerdict CheckOverturn(const OverturnInputs& inputs, float& tiltSeconds) {
    OverturnVerdict verdict;
    if (!MayReset(inputs))
        return verdict;
    verdict.checked = true;
    float roll = inputs.rollDegrees;
    verdict.tilted = roll > OverturnRollLimit && roll < 360 - OverturnRollLimit;
    if (!verdict.tilted)
        return verdict;
    tiltSeconds += inputs.seconds;
    // A frame's worth of rounding must not cost a whole extra frame.
    if (tiltSeconds + 1e-4f >= OverturnResetSeconds) {
        verdict.reset = true;
        tiltSeconds = 0;
    }
    return verdict;
}

}  // namespace crumple::platform
