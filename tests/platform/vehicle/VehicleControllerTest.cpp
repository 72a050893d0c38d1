/*
 * Runs whole cars in a scene and checks what the controller does with its inputs: driving, braking
 * and steering, starting and killing the engine, shifting gears, and righting a car on its roof.
 * Cars from the fixture count as externally driven unless made for the player, so an input set by
 * a test stays until the test changes it. Effects appear after frames have run, which is why
 * forces and flags are read after a short run.
 */
#include <cmath>

#include "VehicleFixture.h"
#include "platform/core/GameTime.h"
#include "platform/render/ShadowProjector.h"
#include "platform/vehicle/Shadow.h"

namespace crumple::testing {
namespace {

using platform::Quat;
using platform::Vec3;
using platform::VehicleController;

class VehicleControllerTest : public VehicleFixture {};

TEST_F(VehicleControllerTest, ThrottleDrivesForwardBrakesStopAndReverseBacksUp) {
    VehicleController& car = Car();
    Settle();
    float startZ = car.GetTransform().Position().z;
    car.gasInput = 1;
    app.RunFor(4);
    Vec3 v = car.rigid->Velocity();
    EXPECT_GT(v.z, 10) << "forward is +z";
    EXPECT_LT(std::abs(v.x), 1);
    EXPECT_GT(car.GetTransform().Position().z, startZ + 15);
    // The speed field is the length of the velocity in km/h, so it carries no direction.
    EXPECT_FLOAT_EQ(car.speed, v.Length() * 3.6f);

    car.gasInput = 0;
    // Stops the car before the direction is changed, so the backward speed measured later comes
    // from reversing alone.
    car.brakeInput = 1;
    app.RunFor(5);
    EXPECT_LT(car.speed, 1);

    // In reverse the brake pedal is the throttle.
    car.direction = -1;
    app.RunFor(3);
    EXPECT_LT(car.rigid->Velocity().z, -3);
    EXPECT_LT(car.DriveForce(), 0);
    // Speed stays positive while the velocity along z is negative.
    EXPECT_GE(car.speed, 0);
}

TEST_F(VehicleControllerTest, SteeringRightTurnsTowardPlusX) {
    VehicleController& car = Car();
    Settle();
    car.gasInput = 0.6f;
    car.steerInput = 1;
    app.RunFor(3);
    EXPECT_GT(car.GetTransform().Position().x, 2);
    float heading = car.GetTransform().EulerAngles().y;
    EXPECT_GT(heading, 20);
    // A heading runs from 0 to 360, so a left turn of 20 degrees would read 340 and fail here.
    EXPECT_LT(heading, 180);
}

TEST_F(VehicleControllerTest, AKilledEngineDrivesNothingAndStartEngineTakesOneSecond) {
    VehicleController& car = Car();
    Settle();
    car.KillEngine();
    EXPECT_FALSE(car.engineRunning);
    EXPECT_EQ(car.fuelInput, 0);
    // The gas stays down from here on, so the drive force at the end returns through the engine
    // start alone.
    car.gasInput = 1;
    app.RunFor(1);
    EXPECT_EQ(car.DriveForce(), 0);
    EXPECT_LT(car.speed, 1);

    // Gives the start sound a clip to play, so that the audio source's own play count can be
    // checked beside the controller's count.
    car.startSound->clip = platform::LoadAudioClip(app.app.Assets(), "coin_bay");
    ASSERT_TRUE(car.startSound->clip);
    car.StartEngine();
    EXPECT_EQ(car.StartSoundCount(), 1);
    EXPECT_EQ(car.startSound->PlayCount(), 1);
    car.StartEngine();  // already starting: no second sound
    EXPECT_EQ(car.StartSoundCount(), 1);
    // 0.95 s and then 0.1 s more bracket the one-second start: still off at 0.95 s, running at
    // 1.05 s.
    app.RunFor(0.95);
    EXPECT_FALSE(car.engineRunning);
    EXPECT_EQ(car.DriveForce(), 0);
    app.RunFor(0.1);
    EXPECT_TRUE(car.engineRunning);
    EXPECT_EQ(car.fuelInput, 1);
    app.RunFor(0.1);
    EXPECT_GT(car.DriveForce(), 0);
    car.StartEngine();  // running: nothing happens
    EXPECT_EQ(car.StartSoundCount(), 1);
    EXPECT_EQ(car.startSound->PlayCount(), 1);
}

TEST_F(VehicleControllerTest, KillingTheEngineWhileItStartsCancelsTheStart) {
    VehicleController& car = Car();
    car.KillEngine();
    car.StartEngine();
    app.RunFor(0.5);
    car.KillEngine();
    // Runs well past the moment, one second after the start, when a start left pending would have
    // switched the engine on.
    app.RunFor(2);
    EXPECT_FALSE(car.engineRunning);
    EXPECT_FALSE(car.EngineStarting());
}

TEST_F(VehicleControllerTest, TorqueAppliedFollowsTheEngineTorqueField) {
    VehicleController& car = Car();
    Settle();
    car.gasInput = 1;
    // A few frames let the physics work out a first drive force to compare with.
    app.Frames(3);
    float normal = car.DriveForce();
    car.engineTorque *= 2;  // as nitro does
    app.Frames(1);
    EXPECT_GT(normal, 0);
    // One frame barely changes the speed, so doubling the torque should double the force. The
    // margin of 10% of the normal force covers the small gain in speed.
    EXPECT_NEAR(car.DriveForce(), 2 * normal, 0.1f * normal);
}

TEST_F(VehicleControllerTest, OutOfPlayZeroesInputsAndPullsTheHandbrakeUnlessDrivenByAnother) {
    for (bool external : {false, true}) {
        // The first car isn't removed, so the second is put 20 m to the side.
        VehicleController& car = Car({external ? 20.0f : 0.0f, 0.5f, 0});
        car.externalController = external;
        car.canControl = false;
        car.gasInput = 1;
        car.brakeInput = 0.5f;
        car.boostInput = 1;
        // Released beforehand, so that a pulled handbrake can only come from the controller.
        car.handbrakeInput = 0;
        app.Frames(2);
        if (external) {
            EXPECT_EQ(car.gasInput, 1);
            EXPECT_EQ(car.brakeInput, 0.5f);
            EXPECT_EQ(car.boostInput, 1);
            EXPECT_EQ(car.handbrakeInput, 0);
        } else {
            EXPECT_EQ(car.gasInput, 0);
            EXPECT_EQ(car.brakeInput, 0);
            EXPECT_EQ(car.boostInput, 0);
            EXPECT_EQ(car.handbrakeInput, 1);
        }
    }
}

TEST_F(VehicleControllerTest, GearboxShiftsUpWhileAcceleratingWithNoDriveDuringAShift) {
    VehicleController& car = Car();
    Settle();
    car.gasInput = 1;
    int shiftSteps = 0;
    int highestGear = 1;
    for (int frame = 0; frame < 8 * 50; ++frame) {
        app.Frames(1, platform::GameTime::FixedStep);  // one physics step a frame
        if (car.changingGear) {
            ++shiftSteps;
            EXPECT_EQ(car.DriveForce(), 0) << "frame " << frame;
        }
        // The highest gear less one stands for the number of changes, which holds because the car
        // accelerates throughout and has no cause to shift down.
        highestGear = std::max(highestGear, car.Gear());
    }
    EXPECT_GE(highestGear, 3);
    // Each change cuts the drive for about shiftSeconds.
    float perShift = shiftSteps * platform::GameTime::FixedStep / (highestGear - 1);
    // Shift time is counted in whole physics steps, so the average can't match the setting
    // exactly.
    EXPECT_NEAR(perShift, car.shiftSeconds, 0.03f);
}

TEST_F(VehicleControllerTest, ACarOnItsRoofIsSetUprightAndLiftedAfterThreeSeconds) {
    // Upside down and yawed by 30 degrees: the roll has to be taken out while the yaw survives.
    VehicleController& car = Car({0, 1.65f, 0}, Quat::Euler(0, 30, 180));
    auto* projector = car.shadow->projShadow.Get();
    ASSERT_NE(projector, nullptr);
    app.Frames(2);
    EXPECT_FALSE(projector->IsEnabled()) << "switched off while tilted";

    double start = app.app.Time().Time();
    float lastY = 0;
    while (car.OverturnResets() == 0 && app.app.Time().Time() - start < 5) {
        // Read before the frame runs, so that after the loop it holds the height just before the
        // reset, from which the 3 m lift is measured.
        lastY = car.GetTransform().Position().y;
        app.Frames(1);
    }
    ASSERT_EQ(car.OverturnResets(), 1);
    // Tilted since the first frame after the spawn: 3 s of frames in all.
    EXPECT_NEAR(app.app.Time().Time() - start, 3 - 2.0 / 60, 1.5 / 60);
    Vec3 angles = car.GetTransform().EulerAngles();
    EXPECT_NEAR(car.GetTransform().Position().y, lastY + 3, 0.05f);
    EXPECT_NEAR(angles.z, 0, 0.01f);
    EXPECT_NEAR(angles.x, 0, 0.01f);
    EXPECT_NEAR(angles.y, 30, 1.0f);
    // The projector comes back on the frame after the reset, when the car is found upright.
    app.Frames(1);
    EXPECT_TRUE(projector->IsEnabled());
    app.RunFor(3);
    EXPECT_EQ(car.OverturnResets(), 1) << "lands on its wheels";
}

TEST_F(VehicleControllerTest, OverturnCheckSurvivesALostShadowAndRespectsTheSetting) {
    VehicleController& car = Car({0, 1.65f, 0}, Quat::Euler(0, 0, 180));
    // Destroys the projector's object and leaves the shadow component behind, so the check meets a
    // reference whose target is gone.
    Scene().DestroyImmediate(car.shadow->projShadow->Object());
    // A little over the three seconds of tilt that a reset needs.
    app.RunFor(3.2);
    EXPECT_EQ(car.OverturnResets(), 1);

    // This is a copy, so the change reaches the registry through SetSettings and not before.
    auto settings = Registry().Settings();
    settings.automaticReset = false;
    Registry().SetSettings(settings);
    VehicleController& other = Car({10, 1.65f, 0}, Quat::Euler(0, 0, 180));
    // Here the whole shadow component goes, a step further than the lost projector above.
    other.Object().RemoveComponent(*other.shadow);
    app.RunFor(4);
    EXPECT_EQ(other.OverturnResets(), 0);
}

}  // namespace
}  // namespace crumple::testing
