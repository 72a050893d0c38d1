/*
 * Computes the drive force for one physics step from throttle, speed and direction. Step brings
 * the gearbox up to date first, then derives the engine speed from the road speed through the
 * resulting ratio, and from that the torque, the force and the governor's limit. Between steps
 * only the gearbox and the last direction are remembered.
 */
#include "platform/vehicle/Drivetrain.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace crumple::platform {

namespace {

constexpr float KmhPerMs = 3.6f;

float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

Drivetrain::Drivetrain(DrivetrainTuning tuning)
    : tuning_(std::move(tuning)), gearbox_(tuning_.gearbox) {}

// With the default tuning, 2550 rpm is halfway from idle to peak and gives 0.85; 5300 rpm is
// halfway to the redline and gives 0.9.
float Drivetrain::TorqueFactor(float rpm) const {
    if (rpm > tuning_.redlineRpm)
        return 0;  // the limiter
    if (rpm <= tuning_.peakTorqueRpm) {
        float span = std::max(tuning_.peakTorqueRpm - tuning_.idleRpm, 1.0f);
        return Lerp(0.7f, 1.0f, (rpm - tuning_.idleRpm) / span);
    }
    float span = std::max(tuning_.redlineRpm - tuning_.peakTorqueRpm, 1.0f);
    return Lerp(1.0f, 0.8f, (rpm - tuning_.peakTorqueRpm) / span);
}

float Drivetrain::RpmAt(float roadSpeed, float gearRatio) const {
    // At 10 m/s on 0.36 m wheels this is about 265 turns a minute; a ratio of 3 and a final drive
    // of 7 make that about 5570 rpm.
    float wheelTurnsPerMinute =
        std::abs(roadSpeed) / (2 * std::numbers::pi_v<float> * tuning_.wheelRadius) * 60;
    return std::max(wheelTurnsPerMinute * gearRatio * tuning_.finalDrive, tuning_.idleRpm);
}

float Drivetrain::Governor(float speedInDirection, int direction) const {
    float top = (direction > 0 ? tuning_.topSpeed : tuning_.reverseTopSpeed) / KmhPerMs;
    // Full drive up to 85 % of the top speed, then a linear fade to none at it.
    float fadeStart = 0.85f * top;
    // Rolling against the chosen direction gives a negative speed, which gets full drive.
    if (speedInDirection <= fadeStart)
        return 1;
    return std::clamp((top - speedInDirection) / (top - fadeStart), 0.0f, 1.0f);
}

DriveOutput Drivetrain::Step(const DriveRequest& request, float seconds) {
    int direction = request.direction < 0 ? -1 : 1;
    if (direction != lastDirection_) {
        gearbox_.Reset();
        lastDirection_ = direction;
    }
    float throttle =
        std::clamp(request.throttle, 0.0f, 1.0f) * std::clamp(request.fuel, 0.0f, 1.0f);
    bool driving = request.engineRunning && throttle > 0;

    DriveOutput out;
    if (direction > 0) {
        // The shift decision uses the ratio from before the update; the ratio is read again below,
        // so that rpm and force match the gear now engaged.
        gearbox_.Update(RpmAt(request.forwardSpeed, gearbox_.Ratio()), driving, seconds);
        out.gear = gearbox_.Gear();
        out.changingGear = gearbox_.ChangingGear();
    } else {
        out.gear = -1;
    }
    float ratio = direction > 0 ? gearbox_.Ratio() : gearbox_.ReverseRatio();
    out.rpm = request.engineRunning ? RpmAt(request.forwardSpeed, ratio) : 0;
    if (!driving || out.changingGear)
        return out;

    float engineTorque = std::max(request.engineTorque, 0.0f) * TorqueFactor(out.rpm) * throttle;
    float force = engineTorque * ratio * tuning_.finalDrive * tuning_.efficiency /
                  std::max(tuning_.wheelRadius, 0.05f);
    // The sign makes speed positive in the travel direction for the governor; the next line turns
    // the force back to the car's forward axis.
    force *= Governor(request.forwardSpeed * static_cast<float>(direction), direction);
    out.wheelForce = force * static_cast<float>(direction);
    return out;
}

}  // namespace crumple::platform
