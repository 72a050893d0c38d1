/*
 * Checks how a car's sounds, and the camera shake of a crash, follow from driver input and
 * collisions. SoundedCarAt spawns a car with an engine source and a crash source; the tests then
 * drive it or hand ImpactSound collisions built by hand, and compare pitch, volume and play
 * counts. ImpactSound drops a hit that comes too soon after the last one, so time has to pass
 * between hits that are each meant to count. The last test records a drive to a WAV file and
 * measures the samples.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "VehicleFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/openal/AudioRecorder.h"
#include "platform/physics/Collision.h"
#include "platform/vehicle/EngineSound.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/ImpactSound.h"
#include "support/TempDir.h"

namespace crumple::testing {
namespace {

using platform::AudioSource;
using platform::EngineSound;
using platform::ImpactSound;
using platform::Vec3;
using platform::VehicleController;

/// The test car with the engine loop and crash sounds the car templates carry.
class CarSoundTest : public VehicleFixture {
protected:
    // Plain pointers to components of objects in the fixture's scene. They own nothing and are
    // valid only while those objects exist.
    struct SoundedCar {
        VehicleController* car;
        EngineSound* engine;
        ImpactSound* impacts;
        AudioSource* engineSource;
        AudioSource* crashSource;
    };

    // Both sources sit on children of the car, so they move with it. The engine source must not
    // play on awake, so that hearing it means EngineSound started it. The crash source gets no
    // clip of its own, as the three impact clips belong to ImpactSound.
    SoundedCar SoundedCarAt(Vec3 position) {
        VehicleController& car = Car(position);
        auto clip = [&](const char* name) {
            return platform::LoadAudioClip(app.app.Assets(), name);
        };
        auto& loop = Scene().CreateObject("EngineLoop", &car.GetTransform());
        auto& engineSource = loop.AddComponent<AudioSource>();
        engineSource.playOnAwake = false;
        engineSource.spatialBlend = 1;
        engineSource.clip = clip("engine_loop");
        auto& crash = Scene().CreateObject("CrashSound", &car.GetTransform());
        auto& crashSource = crash.AddComponent<AudioSource>();
        crashSource.spatialBlend = 1;
        auto& engine = car.Object().AddComponent<EngineSound>();
        engine.source = &engineSource;
        auto& impacts = car.Object().AddComponent<ImpactSound>();
        impacts.clips = {clip("impact_1"), clip("impact_2"), clip("impact_3")};
        impacts.source = &crashSource;
        return {&car, &engine, &impacts, &engineSource, &crashSource};
    }

    // Builds a wall 50 wide, 3 high and 1 thick, standing on the floor and centred on z:
    // MakeWall(45) puts the face toward the origin at z = 44.5. It stays inactive until the
    // collider has its size, for the same reason as the floor.
    void MakeWall(float z) {
        auto& wall = Scene().CreateObject("Wall");
        wall.SetActive(false);
        wall.GetTransform().localPosition = {0, 1.5f, z};
        wall.AddComponent<platform::BoxCollider>().size = {50, 3, 1};
        wall.SetActive(true);
    }
};

TEST_F(CarSoundTest, EnginePitchFollowsRpmAndVolumeFollowsThrottle) {
    SoundedCar c = SoundedCarAt({0, 0.5f, 0});
    Settle();
    ASSERT_TRUE(c.engineSource->IsPlaying());
    EXPECT_TRUE(c.engineSource->loop);
    EXPECT_NEAR(c.engineSource->pitch, c.engine->idlePitch, 0.05f);
    EXPECT_NEAR(c.engineSource->volume, c.engine->idleVolume, 0.01f);

    c.car->gasInput = 1;
    // Stays at the idle pitch as a fixed baseline. One frame out of the 60 that is more than 0.3
    // above it is enough, so the pitch may drop again later.
    float lastPitch = c.engineSource->pitch;
    bool rose = false;
    for (int i = 0; i < 60; ++i) {
        app.Frames(1);
        rose |= c.engineSource->pitch > lastPitch + 0.3f;
        // The pitch has to match the RPM of the same frame; a sound updated from the previous
        // frame's RPM would fail here while the engine revs up.
        EXPECT_FLOAT_EQ(c.engineSource->pitch, c.engine->PitchAt(c.car->EngineRpm()));
    }
    EXPECT_TRUE(rose);
    EXPECT_NEAR(c.engineSource->volume, c.engine->fullThrottleVolume, 0.02f);

    c.car->KillEngine();
    // The source is checked after a frame, which gives EngineSound the chance to notice that the
    // engine has died.
    app.Frames(1);
    EXPECT_FALSE(c.engineSource->IsPlaying());
}

TEST_F(CarSoundTest, CrashVolumeGrowsWithClosingSpeedAndSkipsScrapes) {
    SoundedCar c = SoundedCarAt({0, 0.5f, 0});
    struct Case {
        Vec3 relativeVelocity;
        float volume;  ///< 0: no sound
    };
    // Normal points toward the car along +z; closing speed is the velocity along it.
    const Case cases[] = {
        {{0, 0, 2}, 0},     {{0, 0, -20}, 0},  // too slow; moving apart
        {{25, 0, 3}, 0.2f},                    // a fast scrape, barely closing
        {{0, 0, 14}, 0.6f}, {{0, 0, 45}, 1},
    };
    for (const Case& k : cases) {
        platform::Collision hit;
        hit.relativeVelocity = k.relativeVelocity;
        hit.contacts.push_back({.point = {0, 0.5f, 2}, .normal = {0, 0, 1}});
        // Played() is a running total over all the cases, so each case compares it with its own
        // starting count.
        int before = c.impacts->Played();
        c.impacts->OnCollisionBegin(hit);
        EXPECT_EQ(c.impacts->Played() - before, k.volume > 0 ? 1 : 0) << k.relativeVelocity.z;
        if (k.volume > 0) {
            EXPECT_NEAR(c.impacts->LastVolume(), k.volume, 1e-4);
        }
        app.RunFor(0.2);  // past the shortest interval
    }
    // Two hits in one instant make one crash.
    platform::Collision hit;
    // This hit has no contact point and so no normal to measure along, yet it still has to make a
    // sound. No frame runs between the two calls, so the second falls inside the shortest interval
    // and is dropped.
    hit.relativeVelocity = {0, 0, 20};
    int before = c.impacts->Played();
    c.impacts->OnCollisionBegin(hit);
    c.impacts->OnCollisionBegin(hit);
    EXPECT_EQ(c.impacts->Played() - before, 1);
}

TEST_F(CarSoundTest, OnlyABigCrashNearTheCameraShakesIt) {
    SoundedCar c = SoundedCarAt({0, 0.5f, 0});
    auto& camera = Scene().CreateObject("Camera").AddComponent<platform::FollowCamera>();
    struct Case {
        float closing;
        Vec3 at;
        bool shakes;
    };
    // The point at z = 2 is 6.5 m from the camera and the one at z = 60 about 64 m. So 12 m/s is
    // too weak even close by, and 45 m/s is too far away to shake.
    for (Case k : {Case{12, {0, 0.5f, 2}, false}, Case{30, {0, 0.5f, 2}, true},
                   Case{45, {0, 0.5f, 60}, false}}) {
        SCOPED_TRACE(k.closing);
        // Set anew for each case, so that the distance to the hit does not depend on where the
        // camera went while frames ran.
        camera.GetTransform().SetPosition({0, 3, -4});
        platform::Collision hit;
        hit.relativeVelocity = {0, 0, k.closing};
        hit.contacts.push_back({.point = k.at, .normal = {0, 0, 1}});
        c.impacts->OnCollisionBegin(hit);
        EXPECT_EQ(camera.ShakeLeft() > 0, k.shakes);
        app.RunFor(1.5);  // past the shortest interval, and the shake has died down
    }
    // Closer and harder shakes harder.
    EXPECT_GT(c.impacts->ShakeFor(40, 2), c.impacts->ShakeFor(20, 2));
    EXPECT_GT(c.impacts->ShakeFor(30, 2), c.impacts->ShakeFor(30, 20));
    // Extreme speed at zero distance: the strength must stay capped at 1 and must not blow up if
    // distance is used as a divisor.
    EXPECT_LE(c.impacts->ShakeFor(1000, 0), 1);
}

TEST_F(CarSoundTest, TwoCarsMeetingMakeOneCrash) {
    SoundedCar a = SoundedCarAt({0, 0.5f, -10});
    SoundedCar b = SoundedCarAt({0.3f, 0.5f, 10});
    // The second car is turned to face the first, so its velocity of -12 along z is forward for it
    // too, and the two close at 24 m/s.
    b.car->GetTransform().SetRotation(platform::Quat::Euler(0, 180, 0));
    Settle(0.5);
    a.car->rigid->SetVelocity({0, 0, 12});
    b.car->rigid->SetVelocity({0, 0, -12});
    int frames = 0;
    // Stops at the first crash from either car. The counter reaches 120 only if none was heard,
    // which is what the assertion below relies on.
    while (a.impacts->Played() + b.impacts->Played() == 0 && ++frames < 120)
        app.Frames(1);
    ASSERT_LT(frames, 120) << "the cars never met";
    // A few more frames give the other car time to report the same contact, which must not add a
    // second sound.
    app.Frames(5);
    EXPECT_EQ(a.impacts->Played() + b.impacts->Played(), 1);
    // Either car may be the one that played, so the louder of the two volumes is checked.
    EXPECT_GT(std::max(a.impacts->LastVolume(), b.impacts->LastVolume()), 0.7f);  // 24 m/s
}

TEST_F(CarSoundTest, RecordedDriveRevsUpAndCrashesLoudly) {
    TempDir dir;
    std::string error;
    auto recorder = platform::AudioRecorder::Open(dir.Path() / "drive.wav", error);
    if (!recorder)
        GTEST_SKIP() << error;
    // The recorder goes in before any frame of this test runs, because app times such as crashAt
    // are used below as positions in the recording.
    app.app.Audio().SetDevice(std::move(recorder), app.app.GetLog());
    MakeWall(45);
    SoundedCar c = SoundedCarAt({0, 0.5f, 0});
    auto& camera = Scene().CreateObject("Camera");
    camera.tag = "MainCamera";
    camera.GetTransform().SetPosition({6, 2, 36});  // beside the wall
    Settle(1.5);
    c.car->gasInput = 1;
    double crashAt = -1;
    while (app.app.Time().Time() < 10 && crashAt < 0) {
        app.Frames(1);
        if (c.impacts->Played() > 0)
            crashAt = app.app.Time().Time();
    }
    ASSERT_GT(crashAt, 0) << "the car never hit the wall";
    c.car->gasInput = 0;
    app.RunFor(1.0);
    // A WAV header states the length of the data, which is known only at the end, so the recording
    // is closed before it is read.
    app.app.Audio().Close(app.app.GetLog());

    auto clip = platform::OpenAudioClip(dir.Path() / "drive.wav", "drive");
    ASSERT_NE(clip, nullptr);
    auto mix = platform::AudioDecoder::DecodeAll(*clip);
    auto window = [&](double from, double to, double& rms, double& crossingsPerSecond) {
        auto first = static_cast<std::size_t>(from * clip->sampleRate);
        auto last = static_cast<std::size_t>(to * clip->sampleRate);
        double sum = 0;
        int crossings = 0;
        // The samples of two channels alternate in the mix, so 2 * i picks one channel. Looking
        // back to i - 1 needs first to be above 0, which holds because no window starts at the
        // very beginning.
        for (std::size_t i = first; i < last; ++i) {
            double s = mix[2 * i] / 32768.0;
            sum += s * s;
            crossings += (mix[2 * i] >= 0) != (mix[2 * (i - 1)] >= 0);
        }
        rms = std::sqrt(sum / static_cast<double>(last - first));
        // A steady tone crosses zero twice per cycle, so 100 Hz gives about 200 crossings a second
        // and the rate rises with pitch.
        crossingsPerSecond = crossings / (to - from);
    };
    double idleRms, idleRate, revRms, revRate, crashRms, crashRate;
    // Idle is measured inside the 1.5 s of settling, before the gas goes on. The rev window ends
    // 0.05 s before the crash was noticed, to keep the impact out of it.
    window(0.5, 1.4, idleRms, idleRate);
    window(crashAt - 0.3, crashAt - 0.05, revRms, revRate);
    window(crashAt, crashAt + 0.15, crashRms, crashRate);
    EXPECT_GT(idleRms, 0.002);          // far off, but there
    EXPECT_GT(revRate, 2 * idleRate);   // the engine's pitch climbed with the revs (3.6 here)
    EXPECT_GT(crashRms, 1.7 * revRms);  // the crash stands out of the engine (2.1 here)
}

}  // namespace
}  // namespace crumple::testing
