/*
 * Exercises the vehicle package from spawning and player input to the autopilot, the follow
 * camera, the list of AI drivers and the settings file. Where a device drives the car, it is put
 * in the registry first and frames carry its readings to the player's car. The tests of backing
 * out call Read on an autopilot of their own with an edited CarView, running a frame before each
 * read in their loops so that time passes. The settings tests need no car and expect a bad value
 * to surface as a DataError that names the file and the JSON path.
 */
#include <memory>

#include "VehicleFixture.h"
#include "platform/input/KeyboardDevice.h"
#include "platform/scene/DataError.h"
#include "platform/scene/Json.h"
#include "platform/vehicle/AutopilotDevice.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/VehicleSettings.h"
#include "support/TempDir.h"

namespace crumple::testing {
namespace {

using platform::DataError;
using platform::Key;
using platform::Quat;
using platform::Vec3;
using platform::VehicleController;
using platform::VehicleSettings;

class VehiclePackageTest : public VehicleFixture {};

TEST_F(VehiclePackageTest, SpawnSetsPlayerControlAndEngineState) {
    struct Case {
        bool player, controllable, running;
    };
    for (Case c : {Case{true, true, true}, Case{false, false, false}, Case{false, true, false}}) {
        // Empties the player slot, so that a case with player false cannot match a pointer left
        // from the car before it, whose address may be reused.
        Registry().SetPlayerVehicle(nullptr);
        VehicleController& car =
            VehicleController::Spawn(Scene(), Template(), {5, 1, 7}, Quat::Euler(0, 90, 0),
                                     c.player, c.controllable, c.running);
        EXPECT_EQ(Registry().PlayerVehicle() == &car, c.player);
        EXPECT_EQ(car.canControl, c.controllable);
        EXPECT_EQ(car.engineRunning, c.running);
        EXPECT_EQ(car.fuelInput, c.running ? 1 : 0);
        EXPECT_TRUE(car.IsActiveAndEnabled());
        EXPECT_NEAR(car.GetTransform().Position().z, 7, 1e-4f);
        EXPECT_NEAR(car.GetTransform().EulerAngles().y, 90, 1e-3f);
        EXPECT_TRUE(car.rigid);
        ASSERT_TRUE(car.FrontLeftWheelCollider);
        // In the car's own space +x is right and +z is forward, so a front left wheel has a
        // negative x and a positive z.
        Vec3 fl = car.FrontLeftWheelCollider->GetTransform().localPosition;
        EXPECT_LT(fl.x, 0);
        EXPECT_GT(fl.z, 0);
        // The next case spawns at the same place, where a car left behind would overlap it.
        Scene().DestroyImmediate(car.Object());
    }
    // A path whose template is null has to end in a DataError and not in a car without parts.
    EXPECT_THROW(
        VehicleController::Spawn(Scene(), {"templates/none", nullptr}, {}, {}, false, true, true),
        DataError);
}

TEST_F(VehiclePackageTest, ThePlayersKeyboardDrivesAndTheBrakeAtAStandstillReverses) {
    // The registry takes over the device and hands back a reference to it. The downcast is valid
    // because the object just passed in is a KeyboardDevice.
    auto& keyboard = static_cast<platform::KeyboardDevice&>(
        Registry().SetPlayerInput(std::make_unique<platform::KeyboardDevice>()));
    VehicleController& car = Car({0, 0.5f, 0}, Quat::Identity(), true);
    Settle();
    keyboard.keys.Press(Key::W);
    keyboard.keys.Press(Key::D);
    app.Frames(1);
    EXPECT_EQ(car.gasInput, 1);
    EXPECT_EQ(car.steerInput, 1);
    // W must be up before Down is pressed, or gas and brake would be held together.
    keyboard.keys.ReleaseAll();
    keyboard.keys.Press(Key::Down);
    app.RunFor(6);
    EXPECT_EQ(car.direction, -1);
    // The car was steered for a frame and may have turned, so its velocity is brought into its own
    // space, where a negative z means backwards whatever the heading.
    EXPECT_LT(car.GetTransform().InverseTransformDirection(car.rigid->Velocity()).z, -2);
    keyboard.keys.ReleaseAll();
    keyboard.keys.Press(Key::Up);
    // The car is still rolling backwards here, so the 4 s have to cover stopping as well as the
    // change to direction 1.
    app.RunFor(4);
    EXPECT_EQ(car.direction, 1);
}

TEST_F(VehiclePackageTest, TheAutopilotDrivesTowardTheNearestCarInPlay) {
    Registry().SetPlayerInput(std::make_unique<platform::AutopilotDevice>());
    VehicleController& player = Car({0, 0.5f, 0}, Quat::Identity(), true);
    VehicleController& target = Car({25, 0.5f, 25});
    // At about 8.5 m this car is much nearer than the target at about 35 m, and it lies to the
    // left. Choosing it in spite of canControl being false would pull the player away from
    // positive x and fail the last check.
    VehicleController& outOfPlay = Car({-8, 0.5f, 3});
    outOfPlay.canControl = false;
    float before = Distance(player.GetTransform().Position(), target.GetTransform().Position());
    app.RunFor(3);
    float after = Distance(player.GetTransform().Position(), target.GetTransform().Position());
    EXPECT_EQ(player.gasInput, 1);
    EXPECT_LT(after, before - 12);
    EXPECT_GT(player.GetTransform().Position().x, 3) << "turned right toward the target";
}

TEST_F(VehiclePackageTest, TheAutopilotBacksOutWhenStuck) {
    platform::AutopilotDevice autopilot;
    VehicleController& player = Car({0, 0.5f, 0}, Quat::Identity(), true);
    Car({0, 0.5f, 30});
    // A copy of the car's state taken once. Its speed stays 0 whatever the real car does, so the
    // autopilot sees a car that never gets moving.
    platform::CarView stuck = player.View();
    stuck.speed = 0;
    int frames = 0;
    while (!autopilot.BackingOut() && frames < 300) {
        app.Frames(1);
        autopilot.Read(Scene(), stuck);
        ++frames;
    }
    // At 60 frames a second this is two seconds of standing still. The limit of 300 in the loop
    // only ends a run in which it never backs out.
    EXPECT_NEAR(frames, 120, 2);
    platform::DriverControls c = autopilot.Read(Scene(), stuck);
    EXPECT_EQ(c.throttle, 0);
    // Full brake without throttle is how a standing car is put into reverse, as in the keyboard
    // test.
    EXPECT_EQ(c.brake, 1);
}

TEST_F(VehiclePackageTest, TheAutopilotBacksOffFromACarItShovesAtACrawlAndCharges) {
    platform::AutopilotDevice autopilot;
    VehicleController& player = Car({0, 0.5f, 0}, Quat::Identity(), true);
    Car({0, 0.5f, 5});
    platform::CarView shoving = player.View();
    shoving.speed = 8;  // moving, so not stuck, but too slow for the hit to count
    int frames = 0;
    // The view never moves, so the target stays 5 m ahead at a speed of 8 on each read.
    while (!autopilot.BackingOut() && frames < 300) {
        app.Frames(1);
        autopilot.Read(Scene(), shoving);
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 2) << "a second of shoving";
    EXPECT_EQ(autopilot.Read(Scene(), shoving).brake, 1) << "reversing away";
    // Held at the target, it gives up the run-up after three seconds.
    frames = 0;
    while (autopilot.BackingOut() && frames < 300) {
        app.Frames(1);
        autopilot.Read(Scene(), shoving);
        ++frames;
    }
    // The same view is fed in while it backs out, so the gap never grows and only the time limit
    // of 180 frames can end the reversing.
    EXPECT_NEAR(frames, 180, 2);
    EXPECT_EQ(autopilot.Read(Scene(), shoving).throttle, 1) << "charging again";

    // Rolling free, it charges as soon as it has 12 m of run-up.
    platform::AutopilotDevice runUp;
    while (!runUp.BackingOut() && frames < 900) {
        app.Frames(1);
        runUp.Read(Scene(), shoving);
        ++frames;
    }
    platform::CarView away = shoving;
    // Only the view is moved, not the car: with the target at z = 5, going from 0 to -7.5 makes
    // the gap 12.5 m, just over the 12 m needed. The very next read must charge, long before the
    // three seconds are up.
    away.position.z -= 7.5f;
    app.Frames(1);
    EXPECT_EQ(runUp.Read(Scene(), away).throttle, 1) << "12.5 m from the target";
    EXPECT_FALSE(runUp.BackingOut());

    platform::CarView fast = shoving;
    fast.speed = 40;
    platform::AutopilotDevice rammer;
    // 200 frames are more than three times the 60 after which the slow car backed out, and the
    // distance is the same, so only the speed of 40 makes the difference.
    for (int i = 0; i < 200; ++i) {
        app.Frames(1);
        rammer.Read(Scene(), fast);
    }
    EXPECT_FALSE(rammer.BackingOut()) << "a car at speed keeps pushing";
}

TEST_F(VehiclePackageTest, TheFollowCameraSitsBehindAndAboveThePlayersCarLookingAtIt) {
    VehicleController& car = Car({10, 0.5f, 10}, Quat::Euler(0, 90, 0), true);
    auto& camera = Scene().CreateObject("Camera").AddComponent<platform::FollowCamera>();
    // One frame has to be enough: the camera must start at its place behind the car and not glide
    // there from where it was created.
    app.Frames(1);
    Vec3 carPosition = car.GetTransform().Position();
    Vec3 p = camera.GetTransform().Position();
    EXPECT_NEAR(p.x, carPosition.x - camera.distance, 0.2f) << "behind a car heading +x";
    EXPECT_NEAR(p.y, carPosition.y + camera.height, 0.2f);
    Vec3 look = (carPosition + Vec3{0, camera.lookHeight, 0} - p).Normalized();
    // The dot product of two unit vectors is the cosine of the angle between them, so 0.999 allows
    // about 2.6 degrees.
    EXPECT_GT(Dot(camera.GetTransform().Forward(), look), 0.999f);
}

TEST_F(VehiclePackageTest, AIDriversAnnounceAndWithdraw) {
    // The registry lists drivers as plain Component pointers, so any component will do here.
    auto& a = Scene().CreateObject("A").AddComponent<platform::FollowCamera>();
    auto& b = Scene().CreateObject("B").AddComponent<platform::FollowCamera>();
    Registry().AnnounceAIDriver(a);
    Registry().AnnounceAIDriver(b);
    // Announcing a driver again must neither add a second entry nor change the order.
    Registry().AnnounceAIDriver(a);
    EXPECT_EQ(Registry().AIDrivers(), (std::vector<platform::Component*>{&a, &b}));
    Registry().WithdrawAIDriver(a);
    // The registry has to drop a destroyed driver by itself, or the list would hold a dangling
    // pointer.
    Scene().DestroyImmediate(b.Object());  // gone without withdrawing
    EXPECT_TRUE(Registry().AIDrivers().empty());
}

TEST(VehicleSettingsTest, ReadsTheSettingsAndNamesTheFileAndPathOfABadValue) {
    auto s = VehicleSettings::FromJson(
        nlohmann::json::parse(R"({"automaticReset": false, "playerInput": "autopilot"})"), "v");
    EXPECT_FALSE(s.automaticReset);
    EXPECT_EQ(s.playerInput, platform::PlayerInputKind::Autopilot);

    struct Case {
        const char* json;
        const char* path;
    };
    // All four texts are valid JSON, so the error has to come from FromJson: a number is not taken
    // for a bool, an unknown word or key is refused and not ignored, and the root must be an
    // object.
    for (Case c : {Case{R"({"automaticReset": 1})", "/automaticReset"},
                   Case{R"({"playerInput": "joystick"})", "/playerInput"},
                   Case{R"({"autoReset": true})", "/autoReset"}, Case{"[]", ""}}) {
        try {
            VehicleSettings::FromJson(nlohmann::json::parse(c.json), "vehicle.json");
            // Reached only if nothing was thrown. The error is caught by hand because its file and
            // path are checked too.
            ADD_FAILURE() << c.json;
        } catch (const DataError& e) {
            EXPECT_EQ(e.File(), "vehicle.json");
            EXPECT_EQ(e.JsonPath(), c.path) << c.json;
        }
    }
}

TEST(VehicleSettingsTest, ASceneOfABrokenSettingsFileFailsWithTheFileNamed) {
    // Declared before the app, so the directory is removed only after the app that reads from it
    // is gone.
    TempDir assets;
    TestApp app(assets.Path());
    auto settings = platform::VehicleSettings::Load(app.app.Assets());
    EXPECT_TRUE(settings.automaticReset) << "no file: defaults";
    // Written after a first load that found no file, so the second load has to look at the disk
    // again and not reuse the defaults.
    assets.Write("settings/vehicle.json", R"({"automaticReset": "yes"})");
    try {
        platform::VehicleSettings::Load(app.app.Assets());
        ADD_FAILURE();
    } catch (const DataError& e) {
        // Searches for the name within File(), so the error may also carry the directories in
        // front of it.
        EXPECT_NE(e.File().find("vehicle.json"), std::string::npos);
        EXPECT_EQ(e.JsonPath(), "/automaticReset");
    }
}

TEST(VehicleSettingsTest, TheRepositorySettingsTurnTheAutomaticResetOn) {
    TestApp app;
    EXPECT_TRUE(platform::VehicleSettings::Load(app.app.Assets()).automaticReset);
}

}  // namespace
}  // namespace crumple::testing
