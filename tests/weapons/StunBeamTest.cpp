/*
 * Drives the stun's two halves, the stopper on a hit car and the beam that hits it, through whole
 * game frames and checks what has changed at chosen moments. The car tests call StopCar directly
 * or fire a weapon, then read the engine, brake, AI driver and effect through the WeaponFixture's
 * accessors. The beam tests build a bolt in code or clone the shipped template, so timing can be
 * checked apart from the template's own values. Most waits end a little before or after a
 * deadline, so adding frames anywhere shifts every later check in that test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "weapons/Beam.h"
#include "weapons/WeaponFixture.h"

namespace crumple::testing {
namespace {

using platform::Vec3;

// A car without the component counts as not driven, the same as one whose driver is disabled, so
// the result can be compared with the `opponent` parameter for both kinds of car.
bool AiDriving(platform::VehicleController& car) {
    auto* driver = car.Object().GetComponent<match::AICarController>();
    return driver && driver->IsEnabled();
}

class CarStopperTest : public ::testing::TestWithParam<bool> {
protected:
    WeaponFixture fixture;
};

// An opponent (with its AI driver) and the player's car (without one) stop and restart alike.
TEST_P(CarStopperTest, AHitCarStopsAndRestartsFourSecondsAfterTheFirstCheckThatFindsItStanding) {
    bool opponent = GetParam();
    auto& car = fixture.AddCar("Car", {0, 0.1f, 0}, opponent);
    fixture.AddCar("Other", {40, 0.1f, 40});
    auto& stopper = WeaponFixture::Stopper(car);
    fixture.RunFor(0.1);
    // 10 m/s is 36 km/h, which is why the speed is expected above 30 once further frames have run.
    // Without gravity or wheels the body keeps rolling until the test stops it.
    WeaponFixture::Body(car).SetVelocity({0, 0, 10});
    fixture.RunFor(0.1);
    ASSERT_GT(car.speed, 30);
    ASSERT_EQ(AiDriving(car), opponent);

    stopper.StopCar();
    EXPECT_FALSE(car.engineRunning);
    EXPECT_EQ(car.brakeInput, 1);
    EXPECT_FALSE(AiDriving(car));
    EXPECT_TRUE(stopper.localEffect->ActiveSelf());
    EXPECT_TRUE(stopper.IsStopped());

    // Still rolling at the checks after 0, 1 and 2 s; standing by the one after 3 s.
    fixture.RunFor(2.5);
    EXPECT_EQ(car.brakeInput, 1) << "held while stopped";
    // Standing from 2.5 s on, the car is found so by the check at 3 s, and the four seconds count
    // from there, not from the hit.
    WeaponFixture::Body(car).SetVelocity(Vec3::Zero());
    fixture.RunFor(4.4);  // 6.9 s after the hit
    EXPECT_TRUE(stopper.IsStopped());
    EXPECT_FALSE(car.engineRunning);
    EXPECT_FALSE(car.EngineStarting());

    fixture.RunFor(0.2);  // 7.1 s: restarted at 3 + 4 s
    EXPECT_FALSE(stopper.IsStopped());
    EXPECT_TRUE(car.EngineStarting());
    EXPECT_EQ(car.brakeInput, 0);
    EXPECT_EQ(AiDriving(car), opponent);
    EXPECT_FALSE(stopper.localEffect->ActiveSelf());
    // The restart only begins the engine's start; the engine counts as running some time within
    // the next second.
    fixture.RunFor(1);
    EXPECT_TRUE(car.engineRunning);
    EXPECT_EQ(stopper.StopCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cars, CarStopperTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "Opponent" : "Player";
                         });

// The first hit alone would restart the car at 4 s. The second, at 3 s, moves that to 7 s, so
// being stopped at 6.9 s shows that the earlier restart was dropped. Both hits count, though they
// make one unbroken stop.
TEST(CarStopperRepeatTest, ASecondHitWhileStoppedStartsTheStopOver) {
    WeaponFixture fixture;
    auto& car = fixture.AddCar("Car", {0, 0.1f, 0});
    auto& stopper = WeaponFixture::Stopper(car);
    fixture.RunFor(0.1);
    stopper.StopCar();  // standing: restart due after 4 s
    fixture.RunFor(3);
    stopper.StopCar();
    fixture.RunFor(3.9);  // 6.9 s after the first hit
    EXPECT_TRUE(stopper.IsStopped());
    fixture.RunFor(0.2);
    EXPECT_FALSE(stopper.IsStopped());
    EXPECT_TRUE(car.EngineStarting());
    EXPECT_EQ(stopper.StopCount(), 2);
}

TEST(CarStopperRepeatTest, ACarKnockedOutWhileStunnedKeepsItsEngineOff) {
    WeaponFixture fixture;
    auto& car = fixture.AddCar("Car", {0, 0.1f, 0});
    fixture.AddCar("Other", {40, 0.1f, 40});
    auto& stopper = WeaponFixture::Stopper(car);
    fixture.RunFor(0.1);
    stopper.StopCar();
    fixture.RunFor(2);
    // Far more than the health of 100, so the car is knocked out at 2 s. The checks at 5 s lie
    // past the restart due at 4 s: the stun has ended, but the engine must stay off.
    WeaponFixture::Health(car).ChangeHealth(-1000);
    fixture.RunFor(3);
    EXPECT_FALSE(stopper.IsStopped());
    EXPECT_FALSE(stopper.localEffect->ActiveSelf());
    EXPECT_FALSE(car.engineRunning);
    EXPECT_FALSE(car.EngineStarting()) << "a wreck does not start again";
}

TEST(ShockBeamTest, TheBeamStopsTheFirstCarWhoseMainColliderEntersItAndNoOtherAfter) {
    WeaponFixture fixture;
    auto& shooter = fixture.AddCar("Shooter", {0, 0.1f, 0});
    auto& first = fixture.AddCar("First", {0, 0.1f, 10});
    auto& later = fixture.AddCar("Later", {8, 0.1f, 14});
    // An untagged collider in the way neither stops anything nor uses the beam up.
    auto& crate = fixture.Scene().CreateObject("Crate");
    // On the cars' own layer, so the missing tag is what sets the crate apart from a car.
    crate.SetLayer(WeaponFixture::CarLayer);
    crate.GetTransform().localPosition = {0, 0.8f, 5};
    crate.AddComponent<platform::BoxCollider>();
    auto& beam = fixture.AddWeapon(shooter, pickups::PickUpType::StunBeam,
                                   "templates/weapons/StunBeam", {0, 0.8f, 2.1f}, true, 1);
    fixture.RunFor(0.1);
    beam.Use();
    fixture.RunFor(0.2);
    EXPECT_TRUE(WeaponFixture::Stopper(first).IsStopped());
    EXPECT_FALSE(WeaponFixture::Stopper(shooter).IsStopped()) << "the beam left its own car alone";

    // Later waited 8 m to the side and enters the beam's line only after First was stopped, so a
    // stop here would mean that the beam took a second car.
    WeaponFixture::Body(later).Teleport({0, 0.1f, 14}, platform::Quat::Identity());
    fixture.RunFor(0.5);
    EXPECT_FALSE(WeaponFixture::Stopper(later).IsStopped());
}

/// A beam built in code with the defaults: its bolt child holds a renderer of its own material.
class BeamTest : public ::testing::Test {
protected:
    weapons::Beam& MakeBeam(float beamDuration) {
        auto& shot = fixture.Scene().CreateObject("Shot");
        // Inactive while it is filled in, so that the beam starts with its bolt and duration in
        // place. The bolt is not assigned to the beam here; the component has to find it.
        shot.SetActive(false);
        auto& bolt = fixture.Scene().CreateObject("Beam", &shot.GetTransform());
        bolt.GetTransform().localScale = {2, 10, 2};
        bolt.AddComponent<platform::MeshRenderer>().sharedMaterials = {material};
        auto& beam = shot.AddComponent<weapons::Beam>();
        beam.beamDuration = beamDuration;
        shot.SetActive(true);
        return beam;
    }

    WeaponFixture fixture;
    // Shared with the bolt's renderer, so the tests can read the texture offset the beam writes to
    // it.
    std::shared_ptr<platform::Material> material = std::make_shared<platform::Material>();
};

TEST_F(BeamTest, ItFlickersOnHoldsAtFullWidthAndIsSwitchedOffAfterThreeSecondsAndRemovedAfterFive) {
    weapons::Beam& beam = MakeBeam(3);
    // The Ref turns false when the object is removed, whereas `beam` and `bolt` must not be
    // touched after that.
    platform::Ref<platform::SceneObject> shot = beam.Object();
    platform::Transform& bolt = *beam.beam;
    struct Sample {
        double at;  // seconds after the start
        bool shown;
        float width;  // of the bolt's x scale, when shown
    };
    // Off, a flash at 0.7 of the bolt's width of 2, off again, then full width until the end.
    const Sample samples[] = {
        {0.05, false, 0}, {0.15, true, 1.4f}, {0.25, false, 0}, {0.35, true, 2}, {2.9, true, 2}};
    double start = fixture.Now();
    for (const Sample& s : samples) {
        // RunFor takes a length of time, so the sample's moment is turned into what is left until
        // it: from 0.05 s to 0.15 s, 0.1 s.
        fixture.RunFor(start + s.at - fixture.Now());
        EXPECT_EQ(bolt.Object().ActiveSelf(), s.shown) << "at " << s.at << " s";
        if (s.shown) {
            EXPECT_FLOAT_EQ(bolt.localScale.x, s.width) << "at " << s.at << " s";
            EXPECT_FLOAT_EQ(bolt.localScale.z, s.width);
            EXPECT_FLOAT_EQ(bolt.localScale.y, 10) << "the length never changes";
        }
    }
    fixture.RunFor(start + 3.05 - fixture.Now());
    EXPECT_FALSE(shot->ActiveSelf());
    // To 4.95 s, then 5.15 s: the object is removed two seconds after it was switched off, and
    // that wait goes on while it is inactive.
    fixture.RunFor(1.9);
    EXPECT_TRUE(shot);
    fixture.RunFor(0.2);
    EXPECT_FALSE(shot);
}

// Removal is counted from the switch-off, not from the duration: -1 + 2 would have removed the
// object at 1 s, yet it is still there after 1.9 s.
TEST_F(BeamTest, ANegativeDurationSwitchesTheBeamOffInItsFirstFrame) {
    weapons::Beam& beam = MakeBeam(-1);
    platform::Ref<platform::SceneObject> shot = beam.Object();
    fixture.RunFor(1.0 / 60);
    EXPECT_FALSE(shot->ActiveSelf());
    fixture.RunFor(1.9);
    EXPECT_TRUE(shot);
    fixture.RunFor(0.2);
    EXPECT_FALSE(shot);
}

TEST_F(BeamTest, TheTextureScrollsAlongVWhileTheClockIsPastTwoAndWrapsAtOne) {
    MakeBeam(3);
    const int frames = 40;
    fixture.arena.app.Frames(frames);
    // The clock starts at 2 and is past it from the second frame on; 2 units a second.
    double expected = std::fmod(2.0 * (frames - 1) / 60.0, 1.0);
    EXPECT_NEAR(material->textureOffset.y, expected, 1e-4);
    EXPECT_FLOAT_EQ(material->textureOffset.x, 0);
}

// The bolt's renderer is built by its model after the beam itself was created.
TEST(BeamTemplateTest, TheShippedBoltsTextureScrollsOverFrames) {
    WeaponFixture fixture;
    auto& shot = fixture.Scene().Instantiate(fixture.Template("templates/weapons/StunBeam"), {},
                                             platform::Quat::Identity());
    auto* renderer = shot.GetComponentInChildren<platform::MeshRenderer>();
    ASSERT_TRUE(renderer && !renderer->sharedMaterials.empty() && renderer->sharedMaterials[0]);
    const platform::Material& material = *renderer->sharedMaterials[0];
    auto& beam = *shot.GetComponent<weapons::Beam>();
    fixture.arena.app.Frames(20);  // past its start delay: the clock is over 2 from here on
    float before = material.textureOffset.y;
    const int frames = 12;
    fixture.arena.app.Frames(frames);
    double step = beam.animationSpeed * beam.yMultiplier * frames / 60.0;
    double expected = std::fmod(before + step, 1.0);
    EXPECT_NEAR(material.textureOffset.y, expected, 1e-4);
    // With a speed or multiplier of zero the check above would pass on a texture that stands
    // still.
    EXPECT_NE(material.textureOffset.y, before);
}

TEST(BeamTemplateTest, TheBeamCracklesAsItFlashesOn) {
    WeaponFixture fixture;
    auto& shot = fixture.Scene().Instantiate(fixture.Template("templates/weapons/StunBeam"), {},
                                             platform::Quat::Identity());
    fixture.RunFor(0.3);
    // Counts the plays so far, so the sound need not still be heard at 0.3 s.
    EXPECT_GT(shot.GetComponent<platform::AudioSource>()->PlayCount(), 0);
}

}  // namespace
}  // namespace crumple::testing
