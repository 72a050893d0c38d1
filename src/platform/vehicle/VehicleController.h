#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"
#include "platform/input/InputDevice.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"
#include "platform/vehicle/Drivetrain.h"
#include "platform/vehicle/Shadow.h"
#include "platform/vehicle/WheelCollider.h"

namespace crumple::platform {

class PhysicsWorld;
class RaycastVehicle;
class Rigidbody;
class Scene;

/// One car: on the car's root object, next to its Rigidbody, with WheelCollider components on
/// child objects. It turns the input fields into drive, brakes and steering on a raycast vehicle
/// built on the scene's physics world, reads the player's controls when nobody else drives it,
/// and sets the car back on its wheels when it lies overturned. The car's identity in the game.
class VehicleController : public Component {
public:
    VehicleController();
    ~VehicleController() override;

    /// Clones a car template at a pose and activates it; sets canControl, registers it as the
    /// player's car when asked (the follow camera then targets it) and starts or stops its engine
    /// at once. Throws DataError when the template's root has no VehicleController.
    static VehicleController& Spawn(Scene& scene, const TemplateRef& carTemplate, Vec3 position,
                                    Quat rotation, bool registerAsPlayerVehicle,
                                    bool isControllable, bool isEngineRunning);

    // Driving inputs: written every frame by the controller itself (player) or by an AI driver
    // (externalController). With direction -1 gas and brake swap roles.
    float gasInput = 0;        ///< 0 to 1
    float brakeInput = 0;      ///< 0 to 1
    float steerInput = 0;      ///< -1 left to 1 right
    float handbrakeInput = 0;  ///< 0 to 1
    /// 0 or 1: the player holds a nitro key or button. It drives nothing by itself: the game's
    /// nitro raises engineTorque while it burns.
    float boostInput = 0;
    float fuelInput = 1;  ///< 0 to 1, scales the throttle; StartEngine / KillEngine set it
    int direction = 1;    ///< +1 forward, -1 reverse

    bool canControl = true;  ///< false: out of play, the car brakes and idles
    /// Held on the start line: the brakes stay on and the engine drives nothing, while the car
    /// stays in play.
    bool held = false;
    bool externalController = false;  ///< inputs come from another component (the AI driver)
    bool engineRunning = true;        ///< false: the engine drives nothing
    bool changingGear = false;        ///< read only: a gear change is under way
    float speed = 0;                  ///< read only: body speed (km/h), never negative

    float engineTorque = 240;  ///< peak engine torque (N m); read every step, so it may be raised
    Ref<Rigidbody> rigid;      ///< the car's body, found on this object when created
    Ref<WheelCollider> FrontLeftWheelCollider;  ///< found among the wheels unless the file names it
    Ref<Shadow> shadow;                         ///< this object's Shadow, taken when created
    Ref<AudioSource> startSound;                ///< played by StartEngine when it has a clip

    // Handling, read when the vehicle is built.
    float maxSteerAngle = 34;        ///< front wheel angle at full lock when slow (degrees)
    float highSpeedSteerAngle = 11;  ///< full lock at top speed (degrees)
    float steerRate = 4;             ///< steering travel per second, in full locks (1/s)
    float brakeForce = 4500;         ///< per wheel at full brake (N)
    float handbrakeForce = 6000;     ///< per handbraked wheel (N)
    float handbrakeGrip = 0.55f;     ///< share of the rear grip left with the handbrake pulled
    float rollingResistance = 120;   ///< per wheel while coasting (N)
    float airDrag = 0.9f;            ///< drag force per (m/s) squared (N s^2/m^2)
    float downforce = 1.5f;          ///< down force per (m/s) squared while grounded

    // Drivetrain, read when the vehicle is built (the wheel radius is the driven wheels').
    float topSpeed = 125;        ///< forward drive fades out toward it (km/h)
    float reverseTopSpeed = 35;  ///< (km/h)
    std::vector<float> gearRatios{3.0f, 2.0f, 1.45f, 1.12f, 0.9f};  ///< forward gears
    float reverseRatio = 3.0f;
    float finalDrive = 7.0f;
    float idleRpm = 900;
    float redlineRpm = 6400;
    float shiftUpRpm = 5800;
    float shiftDownRpm = 2600;
    float shiftSeconds = 0.25f;  ///< drive is cut for this long at each change (s)

    /// Stops the engine at once: engineRunning false, fuel input 0; a pending start is cancelled.
    void KillEngine();
    /// Does nothing while the engine runs or is already starting; otherwise plays the start sound
    /// and, 1 s of scaled time later, sets engineRunning true and fuel input 1.
    void StartEngine();
    bool EngineStarting() const { return starting_; }

    int Gear() const { return gear_; }                ///< forward gear, -1 in reverse
    float EngineRpm() const { return rpm_; }          ///< (rpm)
    float DriveForce() const { return driveForce_; }  ///< total drive at the tyres last step (N)
    int StartSoundCount() const { return startSounds_; }  ///< start sounds played or due so far
    int OverturnResets() const { return resets_; }        ///< times the car was set upright
    /// The wheels found under the car when it was created (emptied as they are destroyed).
    const std::vector<Ref<WheelCollider>>& Wheels() const { return wheels_; }
    /// The car as input devices see it.
    CarView View() const;

    /// Finds the body, shadow, start sound and wheels of the car.
    void OnCreate() override;
    /// Builds the vehicle on the chassis when needed, applies drive, brakes and steering, and
    /// runs the suspension and tyres for one step.
    void OnFixedStep() override;
    /// Updates speed, reads the player's controls and checks for an overturned car.
    void OnFrame() override;
    /// A start under way is dropped with the routine the scene stops.
    void OnDisable() override;
    /// Lets go of the vehicle and the world's step reports.
    void OnDestroy() override;

    /// Inputs, state and handling fields that car templates may set.
    static void DescribeFields(FieldList<VehicleController>& fields);

private:
    Routine StartAfterDelay();
    void FindParts();
    DrivetrainTuning MakeDrivetrainTuning() const;
    bool EnsureRig();
    void BuildRig(PhysicsWorld& world, Rigidbody& chassis);
    void DropRig();
    void ReadPlayerControls();
    void ChooseDirection();
    void ApplyDrive();
    void ApplyBody(float forwardSpeed);
    void UpdateSpeed();
    void CheckOverturn();
    void SetShadowProjector(bool on);
    void SetUpright();

    std::unique_ptr<RaycastVehicle> rig_;
    std::unique_ptr<Drivetrain> train_;
    std::vector<Ref<WheelCollider>> wheels_;
    RoutineHandle startRoutine_;
    bool starting_ = false;
    float steerAngle_ = 0;  ///< current steering, smoothed (-1 to 1)
    float rpm_ = 0;
    float driveForce_ = 0;
    float tiltSeconds_ = 0;
    int gear_ = 1;
    int startSounds_ = 0;
    int resets_ = 0;
};

}  // namespace crumple::platform
