#pragma once

#include "platform/vehicle/AutomaticGearbox.h"

namespace crumple::platform {

/// The engine and final drive of a car, apart from its gearbox.
struct DrivetrainTuning {
    float finalDrive = 7.0f;
    float wheelRadius = 0.36f;  ///< radius of the driven wheels (m)
    float idleRpm = 900;
    float peakTorqueRpm = 4200;  ///< engine speed of the full torque (rpm)
    float redlineRpm = 6400;     ///< the limiter cuts the drive above it (rpm)
    float efficiency = 0.85f;    ///< share of the engine torque that reaches the wheels
    float topSpeed = 125;        ///< forward drive fades out toward it (km/h)
    float reverseTopSpeed = 35;  ///< the same in reverse (km/h)
    GearboxTuning gearbox;
};

/// What the drivetrain is asked to do in one physics step.
struct DriveRequest {
    float throttle = 0;      ///< 0 to 1, in the travel direction
    int direction = 1;       ///< +1 forward gears, -1 reverse
    float forwardSpeed = 0;  ///< the car's speed along its forward axis (m/s, signed)
    float engineTorque = 0;  ///< the engine's peak torque right now (N m)
    bool engineRunning = true;
    float fuel = 1;  ///< fuel input, 0 to 1; scales the throttle
};

/// What the drivetrain delivers in that step.
struct DriveOutput {
    float wheelForce = 0;  ///< total drive force at the tyres, along the car's forward axis (N)
    float rpm = 0;         ///< engine speed (rpm)
    int gear = 1;          ///< forward gear, or -1 in reverse
    bool changingGear = false;
};

/// Turns throttle into drive force at the tyres: engine torque curve, automatic gearbox, final
/// drive and a speed governor. Plain maths, no physics: the controller applies the force.
class Drivetrain {
public:
    explicit Drivetrain(DrivetrainTuning tuning = {});

    /// Advances the gearbox by `seconds` and returns the drive for this step.
    DriveOutput Step(const DriveRequest& request, float seconds);
    /// Share of the peak torque the engine gives at this speed, 0 to 1.
    float TorqueFactor(float rpm) const;
    /// Engine speed for a road speed (m/s) through a gear ratio, not below idle (rpm).
    float RpmAt(float roadSpeed, float gearRatio) const;

    const AutomaticGearbox& Gearbox() const { return gearbox_; }
    const DrivetrainTuning& Tuning() const { return tuning_; }

private:
    float Governor(float speedInDirection, int direction) const;

    DrivetrainTuning tuning_;
    AutomaticGearbox gearbox_;
    int lastDirection_ = 1;
};

}  // namespace crumple::platform
