/*
 * Checks when an AudioSource starts, stops and reports its place, by stepping a TestApp in frames
 * of 0.01 seconds. The fixture puts one source with a one-second clip into an empty scene, and
 * each test starts it by hand and advances the app. Since playback is only observed between
 * frames, expected times carry a tolerance of about one frame.
 */
#include <gtest/gtest.h>

#include "AudioTestClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameTime.h"
#include "platform/scene/Scene.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

using platform::AudioSource;

class AudioSourceTimingTest : public ::testing::Test {
protected:
    // The scene has to be loaded before the speaker is created in it. With playOnAwake off,
    // nothing sounds until a test calls Play or PlayOneShot.
    AudioSourceTimingTest() {
        app.app.LoadEmptyScene();
        source = &app.Scene().CreateObject("Speaker").AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->clip = WriteToneClip(dir, "second", 1.0);
    }

    /// Seconds of game time until the source stops, at 100 frames a second; -1 past `limit`.
    double SecondsUntilSilent(double limit = 5) {
        double start = app.app.Time().Time();
        // One-shots count as playing too, so this waits for them as well as for the main clip.
        while (source->IsPlaying()) {
            if (app.app.Time().Time() - start > limit)
                return -1;
            app.Frames(1, 0.01f);
        }
        return app.app.Time().Time() - start;
    }

    TempDir dir;
    TestApp app;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTimingTest, PitchScalesHowLongAClipPlays) {
    struct Case {
        float pitch;
        double seconds;
    };
    // The one-second clip lasts 1 / pitch seconds, so pitch 2 takes 0.5. Pitch 10 is held to 3,
    // which gives a third of a second instead of a tenth.
    for (Case c : {Case{1, 1.0}, Case{2, 0.5}, Case{0.5f, 2.0}, Case{10, 1.0 / 3}}) {
        SCOPED_TRACE(c.pitch);
        source->pitch = c.pitch;
        source->Play();
        EXPECT_NEAR(SecondsUntilSilent(), c.seconds, 0.011);
        // A clip that runs out leaves its playback time at 0, not at its end.
        EXPECT_EQ(source->PlaybackTime(), 0);
    }
}

TEST_F(AudioSourceTimingTest, LoopKeepsPlayingAndWrapsItsPlaybackTime) {
    source->loop = true;
    source->pitch = 2;
    source->Play();
    // 2.25 seconds at double speed cover 4.5 seconds of clip: four whole loops and 0.5 into the
    // fifth.
    app.RunFor(2.25, 0.01f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->PlaybackTime(), 0.5, 0.021);  // within a frame at double speed
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTimingTest, OneShotsPlayOverTheClipAndEndByThemselves) {
    auto shortClip = WriteToneClip(dir, "short", 0.25);
    source->loop = true;
    source->Play();
    source->PlayOneShot(shortClip, 0.5f);
    source->PlayOneShot(shortClip);
    EXPECT_EQ(source->OneShotCount(), 2);
    // 0.3 seconds outlast both 0.25-second one-shots, while the looping clip under them goes on.
    app.RunFor(0.3, 0.01f);
    EXPECT_EQ(source->OneShotCount(), 0);
    EXPECT_TRUE(source->IsPlaying());

    source->Stop();
    source->PlayOneShot(shortClip);
    EXPECT_TRUE(source->IsPlaying());  // a one-shot alone counts as playing
    EXPECT_NEAR(SecondsUntilSilent(), 0.25, 0.011);
}

TEST_F(AudioSourceTimingTest, PausedGameHoldsEffectsButNotMusicOrTheInterface) {
    auto& musicSource = app.Scene().CreateObject("Music").AddComponent<AudioSource>();
    musicSource.playOnAwake = false;
    musicSource.group = platform::AudioGroup::Music;
    musicSource.clip = source->clip;
    auto& clicks = app.Scene().CreateObject("Clicks").AddComponent<AudioSource>();
    clicks.playOnAwake = false;
    clicks.ignorePause = true;
    source->Play();
    musicSource.Play();
    app.app.Time().timeScale = 0;
    clicks.PlayOneShot(source->clip);
    // 150 frames make 1.5 seconds of wall clock, enough for the one-second clip to end wherever
    // the zero time scale does not hold it.
    app.Frames(150, 0.01f);
    EXPECT_TRUE(source->IsPlaying());
    // Still playing but at 0: the effect was started before the pause and has not moved since.
    EXPECT_EQ(source->PlaybackTime(), 0);
    EXPECT_FALSE(musicSource.IsPlaying());  // music ran out on the wall clock
    EXPECT_FALSE(clicks.IsPlaying()) << "a button's click is heard in the pause menu";
}

TEST_F(AudioSourceTimingTest, PauseHoldsThePlaceAndPlayRestarts) {
    source->Play();
    app.RunFor(0.4, 0.01f);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    app.RunFor(0.4, 0.01f);
    source->UnPause();
    // The 0.4 seconds spent paused do not count; otherwise the place would be 0.8.
    EXPECT_NEAR(source->PlaybackTime(), 0.4, 0.011);
    source->Pause();
    // Play on a paused source starts from the beginning, unlike UnPause, which goes on from the
    // held place.
    source->Play();
    EXPECT_EQ(source->PlaybackTime(), 0);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTimingTest, DisablingStopsEverything) {
    source->Play();
    source->PlayOneShot(source->clip);
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->OneShotCount(), 0);
}

TEST_F(AudioSourceTimingTest, ClipAtPointPlaysFromItsOwnObjectAndRemovesIt) {
    platform::SceneObject* object =
        AudioSource::PlayClipAtPoint(app.Scene(), source->clip, {3, 0, 4}, 0.8f);
    ASSERT_NE(object, nullptr);
    // The Ref turns false once the object is destroyed, so it can be tested after the raw pointer
    // has gone stale.
    platform::Ref<platform::SceneObject> ref(object);
    auto* played = object->GetComponent<AudioSource>();
    EXPECT_TRUE(played->IsPlaying());
    EXPECT_EQ(played->spatialBlend, 1);
    EXPECT_FLOAT_EQ(played->volume, 0.8f);
    // The clip lasts one second: at 0.9 the object must still exist, and at 1.1 it must be gone.
    app.RunFor(0.9, 0.01f);
    EXPECT_TRUE(ref);
    app.RunFor(0.2, 0.01f);
    EXPECT_FALSE(ref);
    // Without a clip no object is made, and the caller gets null.
    EXPECT_EQ(AudioSource::PlayClipAtPoint(app.Scene(), nullptr, {}, 1), nullptr);
}

}  // namespace
}  // namespace crumple::testing
