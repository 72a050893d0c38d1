/*
 * Runs one car from input fields to wheel commands. OnFrame refreshes the speed, reads the
 * player's controls and checks for an overturned car; OnFixedStep then uses the stored inputs to
 * drive the raycast vehicle, which EnsureRig builds when needed and drops when the body or world
 * is gone. The drivetrain turns throttle into wheel force, and the wheels receive it together with
 * brakes and steering. Wheel i of the rig is always entry i of wheels_, so a change to that list
 * means a new rig.
 */
#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/GameTime.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/DataError.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/vehicle/Overturn.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace crumple::platform {

namespace {

constexpr float KmhPerMs = 3.6f;
constexpr float EngineStartSeconds = 1.0f;
constexpr float ResetLift = 3.0f;  ///< how far an overturned car is lifted when set upright (m)
/// Below this a car counts as standing still: the player's brake then selects reverse (km/h).
constexpr float StandstillSpeed = 1.5f;

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

// Defined here because the header only forward-declares RaycastVehicle, and the unique_ptr to it
// needs the full type to be destroyed.
VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

VehicleController& VehicleController::Spawn(Scene& scene, const TemplateRef& carTemplate,
                                            Vec3 position, Quat rotation,
                                            bool registerAsPlayerVehicle, bool isControllable,
                                            bool isEngineRunning) {
    if (!carTemplate)
        throw DataError(carTemplate.name, "", "no car template loaded under this name");
    SceneObject& object = scene.Instantiate(carTemplate, position, rotation);
    auto* car = object.GetComponent<VehicleController>();
    if (!car) {
        // The clone already exists in the scene, so it is removed before the throw and a failed
        // spawn leaves no car behind.
        scene.DestroyImmediate(object);
        throw DataError(carTemplate.name, "/objects/0/components",
                        "a car template needs a VehicleController on its root object");
    }
    car->canControl = isControllable;
    if (registerAsPlayerVehicle) {
        if (VehicleRegistry* registry = VehicleRegistry::Of(scene))
            registry->SetPlayerVehicle(car);
    }
    if (isEngineRunning) {
        car->KillEngine();  // drops a start the template's own hooks may have begun
        car->engineRunning = true;
        car->fuelInput = 1;
    } else {
        car->KillEngine();
    }
    return *car;
}

// The pending routine must be stopped too: left running, it would switch the engine back on when
// its wait ended.
void VehicleController::KillEngine() {
    engineRunning = false;
    fuelInput = 0;
    if (starting_) {
        StopRoutine(startRoutine_);
        starting_ = false;
    }
}

void VehicleController::StartEngine() {
    if (engineRunning || starting_)
        return;
    ++startSounds_;
    if (AudioSource* sound = startSound.Get(); sound && sound->clip)
        sound->Play();
    starting_ = true;
    startRoutine_ = StartRoutine(StartAfterDelay());
}

Routine VehicleController::StartAfterDelay() {
    co_await WaitSeconds{EngineStartSeconds};
    engineRunning = true;
    fuelInput = 1;
    starting_ = false;
}

CarView VehicleController::View() const {
    const Transform& t = GetTransform();
    return CarView{&Object(), t.Position(), t.Forward(), speed, direction};
}

void VehicleController::OnCreate() {
    FindParts();
}

// An assigned rigid or startSound is kept and only an empty one is looked up, while the shadow and
// the wheel list are taken afresh.
void VehicleController::FindParts() {
    if (!rigid)
        rigid = Object().GetComponent<Rigidbody>();
    shadow = Object().GetComponent<Shadow>();
    if (!startSound)
        startSound = Object().GetComponent<AudioSource>();
    wheels_.clear();
    for (WheelCollider* w : Object().GetComponentsInChildren<WheelCollider>())
        wheels_.emplace_back(w);
    if (FrontLeftWheelCollider)
        return;
    // The front axle is the foremost one; its left wheel has the smallest x.
    const Transform& root = GetTransform();
    WheelCollider* best = nullptr;
    Vec3 bestLocal;
    // Wheels within 0.1 m along z count as one axle, so small placement differences do not decide
    // the side. With a right wheel at x 0.8, z 1.35 held as best, a left one at x -0.8, z 1.30 is
    // not ahead but shares the axle, and its smaller x wins.
    for (auto& ref : wheels_) {
        Vec3 local = root.InverseTransformPoint(ref->GetTransform().Position());
        bool ahead = !best || local.z > bestLocal.z + 0.1f;
        bool sameAxle = best && std::abs(local.z - bestLocal.z) <= 0.1f;
        if (ahead || (sameAxle && local.x < bestLocal.x)) {
            best = ref.Get();
            bestLocal = local;
        }
    }
    FrontLeftWheelCollider = best;
}

DrivetrainTuning VehicleController::MakeDrivetrainTuning() const {
    DrivetrainTuning t;
    t.finalDrive = finalDrive;
    t.idleRpm = idleRpm;
    t.redlineRpm = redlineRpm;
    // Torque peaks at 60% of the way from idle to redline: 900 + 5500 * 0.6 = 4200 rpm with the
    // default fields.
    t.peakTorqueRpm = idleRpm + (redlineRpm - idleRpm) * 0.6f;
    t.topSpeed = topSpeed;
    t.reverseTopSpeed = reverseTopSpeed;
    t.gearbox.ratios = gearRatios;
    t.gearbox.reverseRatio = reverseRatio;
    t.gearbox.shiftUpRpm = shiftUpRpm;
    t.gearbox.shiftDownRpm = shiftDownRpm;
    t.gearbox.shiftSeconds = shiftSeconds;
    // The last driven wheel in the list sets the radius; with no driven wheel the tuning keeps its
    // default.
    for (const auto& w : wheels_) {
        if (w && w->motor)
            t.wheelRadius = w->radius;
    }
    return t;
}

// Called at the start of each fixed step. On true, rig_ and train_ exist and wheels_ holds no dead
// reference, which the rest of the step relies on when it dereferences them unchecked.
bool VehicleController::EnsureRig() {
    Rigidbody* body = rigid.Get();
    PhysicsWorld* world = PhysicsWorld::Of(GetScene());
    if (!body || !body->IsActiveAndEnabled() || !world) {
        DropRig();
        return false;
    }
    // A destroyed wheel is erased from wheels_, which shifts the entries after it. The old rig
    // would then pair its indices with the wrong wheels, so it is rebuilt.
    bool wheelLost =
        std::any_of(wheels_.begin(), wheels_.end(), [](const Ref<WheelCollider>& w) { return !w; });
    if (wheelLost)
        std::erase_if(wheels_, [](const Ref<WheelCollider>& w) { return !w; });
    // The world tells the rig when it deletes the chassis, so a rig not lost on this world is
    // current; asking the world for the body each step would cost a search.
    bool current = rig_ && !wheelLost && !rig_->ChassisLost() && &rig_->World() == world;
    if (current)
        return true;
    DropRig();
    BuildRig(*world, *body);
    return rig_ != nullptr;
}

void VehicleController::BuildRig(PhysicsWorld& world, Rigidbody& chassis) {
    int layer = rigid->Object().Layer();
    // The wheel rays use the collision mask of the chassis's own layer, so they follow the same
    // layer settings as the body.
    auto rayMask = static_cast<int>(world.Settings().CollisionMask(layer));
    rig_ = RaycastVehicle::Build(world, chassis, rayMask);
    if (!rig_)
        return;
    // The order of AddWheel calls fixes the rig's wheel indices; it has to stay that of wheels_.
    for (const auto& w : wheels_)
        rig_->AddWheel(w->GetTransform().Position(), w->Tuning());
    // The drivetrain outlives a rebuilt rig, so losing a wheel does not replace it or its tuning.
    if (!train_)
        train_ = std::make_unique<Drivetrain>(MakeDrivetrainTuning());
}

void VehicleController::OnFixedStep() {
    // Without a rig there is nothing to drive, but speed still follows the body for code that
    // reads it.
    if (!EnsureRig()) {
        driveForce_ = 0;
        UpdateSpeed();
        return;
    }
    float forwardSpeed = rig_->ForwardSpeed();
    ApplyDrive();
    ApplyBody(forwardSpeed);
    // Commands and body forces are handed over before the update so that they count in this step;
    // the wheel states are reported after it so that the colliders get the new ones.
    rig_->Update(GameTime::FixedStep);
    for (int i = 0, count = rig_->WheelCount(); i < count; ++i)
        wheels_[static_cast<std::size_t>(i)]->Report(rig_->StateOf(i));
    UpdateSpeed();
}

void VehicleController::ApplyDrive() {
    const float dt = GameTime::FixedStep;
    float forwardSpeed = rig_->ForwardSpeed();
    // In reverse the pedals trade places: with direction -1, brakeInput 0.8 becomes throttle 0.8
    // and gasInput does the braking. A held car gets no throttle and full brake whatever the
    // pedals say.
    float throttle = held ? 0 : Clamp01(direction < 0 ? brakeInput : gasInput);
    float braking = held ? 1 : Clamp01(direction < 0 ? gasInput : brakeInput);
    float handbrake = Clamp01(handbrakeInput);

    DriveOutput out = train_->Step(
        {throttle, direction, forwardSpeed, engineTorque, engineRunning, fuelInput}, dt);
    changingGear = out.changingGear;
    gear_ = out.gear;
    rpm_ = out.rpm;
    float drive = out.wheelForce;
    driveForce_ = drive;

    // Steering eases toward the input and the lock narrows with speed, for stability.
    float target = std::clamp(steerInput, -1.0f, 1.0f);
    // steerRate is in full locks per second, so at 4 the steering goes from centre to full lock in
    // a quarter of a second.
    float step = steerRate * dt;
    steerAngle_ += std::clamp(target - steerAngle_, -step, step);
    // At half of topSpeed the default lock is 34 + (11 - 34) * 0.5 = 22.5 degrees; from topSpeed
    // on it stays at 11.
    float lock = maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * Clamp01(speed / topSpeed);
    float steerRadians = steerAngle_ * lock * std::numbers::pi_v<float> / 180.0f;

    int motors = static_cast<int>(std::count_if(
        wheels_.begin(), wheels_.end(), [](const Ref<WheelCollider>& w) { return w->motor; }));
    // The limit is 0.5 m/s, in either direction. It looks at the throttle after the pedal swap, so
    // the brake pedal still moves a car off in reverse.
    bool holding = throttle == 0 && std::abs(forwardSpeed) < 0.5f;
    for (int i = 0, count = rig_->WheelCount(); i < count; ++i) {
        const WheelCollider& w = *wheels_[static_cast<std::size_t>(i)];
        bool locked = w.handbrake && handbrake > 0;
        float brakeN = braking * brakeForce + (throttle == 0 ? rollingResistance : 0);
        if (holding)
            brakeN = std::max(brakeN, brakeForce);  // a car at rest with no throttle stays put
        WheelCommand command;
        command.steerRadians = w.steer ? steerRadians : 0;
        command.frictionSlip = w.frictionSlip;
        // A wheel under handbrake gets no drive. It still counts among the motors, so its share is
        // lost and not passed to the other wheels.
        if (locked) {
            brakeN += handbrake * handbrakeForce;
            // Grip falls in step with the lever: at handbrakeGrip 0.55 a half pull leaves 1 - 0.45
            // * 0.5 = 0.775 of the slip value and a full pull leaves 0.55.
            command.frictionSlip *= 1 - (1 - handbrakeGrip) * handbrake;
        } else if (w.motor && motors > 0) {
            command.engineForce = drive / static_cast<float>(motors);
        }
        // The rig takes braking as an impulse, so the force is multiplied by the step length.
        command.brakeImpulse = brakeN * dt;
        rig_->Command(i, command);
    }
}

// Both forces grow with the square of speed. At 30 m/s the default fields give 0.9 * 900 = 810 N
// of drag against the motion and 1.5 * 900 = 1350 N along the car's own down axis. Downforce needs
// a wheel on the ground, so a car in the air is not pushed by it.
void VehicleController::ApplyBody(float forwardSpeed) {
    Vec3 v = rig_->Velocity();
    Vec3 force = v * (-airDrag * v.Length());
    if (rig_->GroundedWheels() > 0)
        force -= GetTransform().Up() * (downforce * forwardSpeed * forwardSpeed);
    // A velocity that is no longer finite must not be fed back into the physics as a force.
    if (force.IsFinite() && force.SquaredLength() > 0)
        rig_->AddForce(force);
}

// Uses the rig's velocity while its chassis exists, then the body's, then 0. It is the length of
// the whole velocity, so falling or sliding counts as speed too.
void VehicleController::UpdateSpeed() {
    if (rig_ && !rig_->ChassisLost()) {
        speed = rig_->Velocity().Length() * KmhPerMs;
        return;
    }
    Rigidbody* body = rigid.Get();
    speed = body ? body->Velocity().Length() * KmhPerMs : 0;
}

// Speed comes first because choosing the direction and the overturn check both compare it with
// their limits.
void VehicleController::OnFrame() {
    UpdateSpeed();
    ReadPlayerControls();
    CheckOverturn();
}

void VehicleController::ReadPlayerControls() {
    if (externalController)
        return;
    // Out of play, the handbrake holds the car. steerInput is left alone, so the wheels keep their
    // last steering.
    if (!canControl) {
        gasInput = 0;
        brakeInput = 0;
        boostInput = 0;
        handbrakeInput = 1;
        return;
    }
    VehicleRegistry* registry = VehicleRegistry::Of(GetScene());
    if (!registry)
        return;
    DriverControls c = registry->PlayerInput().Read(GetScene(), View());
    gasInput = Clamp01(c.throttle);
    brakeInput = Clamp01(c.brake);
    steerInput = std::clamp(c.steer, -1.0f, 1.0f);
    handbrakeInput = Clamp01(c.handbrake);
    boostInput = Clamp01(c.boost);
    ChooseDirection();
}

// With both pedals pressed the direction stays as it is, which avoids flipping back and forth.
// Once reverse is chosen, ApplyDrive reads the same held brake as throttle, and the car backs up
// until it is slow again and gas alone is pressed.
void VehicleController::ChooseDirection() {
    // The player has two pedals: the brake held at a standstill backs up, gas goes forward.
    if (speed >= StandstillSpeed)
        return;
    if (direction > 0 && brakeInput > 0 && gasInput == 0)
        direction = -1;
    else if (direction < 0 && gasInput > 0 && brakeInput == 0)
        direction = 1;
}

void VehicleController::CheckOverturn() {
    Rigidbody* body = rigid.Get();
    if (!body)
        return;
    VehicleRegistry* registry = VehicleRegistry::Of(GetScene());
    OverturnInputs in;
    in.speed = speed;
    in.kinematic = body->isKinematic;
    in.canControl = canControl;
    in.engineRunning = engineRunning;
    // Without a registry there is no setting to ask, and the reset stays on.
    in.automaticReset = registry ? registry->Settings().automaticReset : true;
    in.rollDegrees = GetTransform().EulerAngles().z;
    in.seconds = GetScene().Time().DeltaTime();
    // The qualifier is needed because this method hides the free function of the same name.
    // tiltSeconds_ carries the tilted time from frame to frame.
    OverturnVerdict verdict = platform::CheckOverturn(in, tiltSeconds_);
    // When the check did not apply, for example at 5 km/h or more, the projector keeps its last
    // state.
    if (!verdict.checked)
        return;
    SetShadowProjector(!verdict.tilted);
    if (verdict.reset)
        SetUpright();
}

void VehicleController::SetShadowProjector(bool on) {
    Shadow* s = shadow.Get();
    if (ShadowProjector* projector = s ? s->projShadow.Get() : nullptr)
        projector->SetEnabled(on);
}

// Only the heading survives: a car lying at yaw 90, roll 170 is placed 3 m higher at yaw 90 with
// pitch and roll 0. It uses rigid unchecked, so call it only after CheckOverturn has found the
// body.
void VehicleController::SetUpright() {
    const Transform& t = GetTransform();
    float heading = t.EulerAngles().y;
    rigid->Teleport(t.Position() + Vec3::Up() * ResetLift, Quat::Euler(0, heading, 0), true);
    ++resets_;
}

void VehicleController::OnDisable() {
    starting_ = false;  // the scene stopped the start routine
}

void VehicleController::DropRig() {
    // The rig's world is gone when the scene was replaced; only a live one is told it leaves.
    if (rig_ && PhysicsWorld::Of(GetScene()) != &rig_->World())
        rig_->Abandon();
    rig_.reset();
}

void VehicleController::OnDestroy() {
    DropRig();
}

// Each bound applies to the field named just before it, so a new field goes in together with its
// own bound. The pedal and steering inputs and held are not listed, so they start from the
// defaults in the class.
void VehicleController::DescribeFields(FieldList<VehicleController>& f) {
    // Bounds far beyond any car, so that a typo is refused before it breaks the physics.
    f.Field("canControl", &VehicleController::canControl)
        .Field("externalController", &VehicleController::externalController)
        .Field("engineRunning", &VehicleController::engineRunning)
        .Field("fuelInput", &VehicleController::fuelInput)
        .Range(0, 1)
        .Field("direction", &VehicleController::direction)
        .Field("engineTorque", &VehicleController::engineTorque)
        .Range(0, 1e5)
        .Field("rigid", &VehicleController::rigid)
        .Field("FrontLeftWheelCollider", &VehicleController::FrontLeftWheelCollider)
        .Field("startSound", &VehicleController::startSound)
        .Field("maxSteerAngle", &VehicleController::maxSteerAngle)
        .Range(0, 90)
        .Field("highSpeedSteerAngle", &VehicleController::highSpeedSteerAngle)
        .Range(0, 90)
        .Field("steerRate", &VehicleController::steerRate)
        .Range(0, 100)
        .Field("brakeForce", &VehicleController::brakeForce)
        .Range(0, 1e6)
        .Field("handbrakeForce", &VehicleController::handbrakeForce)
        .Range(0, 1e6)
        .Field("handbrakeGrip", &VehicleController::handbrakeGrip)
        .Range(0, 1)
        .Field("rollingResistance", &VehicleController::rollingResistance)
        .Range(0, 1e6)
        .Field("airDrag", &VehicleController::airDrag)
        .Range(0, 1e4)
        .Field("downforce", &VehicleController::downforce)
        .Range(0, 1e4)
        .Range(0, 1e6)
        .Field("topSpeed", &VehicleController::topSpeed)
        .Range(0, 1000)
        .Field("reverseTopSpeed", &VehicleController::reverseTopSpeed)
        .Range(0, 1000)
        .Field("gearRatios", &VehicleController::gearRatios)
        .Above(0)
        .Max(100)
        .Field("reverseRatio", &VehicleController::reverseRatio)
        .Above(0)
        .Max(100)
        .Field("finalDrive", &VehicleController::finalDrive)
        .Above(0)
        .Max(100)
        .Field("idleRpm", &VehicleController::idleRpm)
        .Range(0, 50000)
        .Field("redlineRpm", &VehicleController::redlineRpm)
        .Range(0, 50000)
        .Field("shiftUpRpm", &VehicleController::shiftUpRpm)
        .Range(0, 50000)
        .Field("shiftDownRpm", &VehicleController::shiftDownRpm)
        .Range(0, 50000)
        .Field("shiftSeconds", &VehicleController::shiftSeconds)
        .Range(0, 10);
}

}  // namespace crumple::platform
