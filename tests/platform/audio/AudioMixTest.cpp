/*
 * Checks the voice list that reaches the null audio device: the gain of each voice, its place
 * relative to the listener and its identity over time. The fixture loads an empty scene and writes
 * one two-second tone. Tests add sources that play it, change a source, the mixer or the clock,
 * run a frame and then read the device's last mix. That mix belongs to a finished frame, so a
 * change has to be followed by Frames before it is checked.
 */
#include <gtest/gtest.h>

#include "AudioTestClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/null/NullAudioDevice.h"
#include "platform/scene/Scene.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

using platform::AudioGroup;
using platform::AudioSource;

class AudioMixTest : public ::testing::Test {
protected:
    AudioMixTest() {
        app.app.LoadEmptyScene();
        clip = WriteToneClip(dir, "tone", 2.0);
    }

    AudioSource& AddSource(const char* name, AudioGroup group, float volume) {
        auto& source = app.Scene().CreateObject(name).AddComponent<AudioSource>();
        source.group = group;
        source.volume = volume;
        source.clip = clip;
        source.Play();
        return source;
    }
    const platform::AudioMix& Mix() {
        // static_cast checks nothing at run time, so this relies on TestApp starting with the null
        // device and on no test here replacing it.
        return static_cast<platform::NullAudioDevice&>(app.app.Audio().Device()).LastMix();
    }
    /// The mix lists voices in the order their sources were made.
    const platform::AudioVoice* Voice(std::size_t index) {
        return index < Mix().voices.size() ? &Mix().voices[index] : nullptr;
    }

    TempDir dir;
    TestApp app;
    std::shared_ptr<const platform::AudioClip> clip;
};

TEST_F(AudioMixTest, MasterAndGroupVolumesScaleEachSource) {
    AddSource("Effect", AudioGroup::Effects, 0.5f);
    AddSource("Music", AudioGroup::Music, 0.8f);
    auto& mixer = app.app.Audio().mixer;
    struct Case {
        float master, musicVolume, effects, effectGain, musicGain;
    };
    // Gain is source volume times master times group volume: in the second case 0.5 * 0.5 * 0.5 =
    // 0.125 for the effect and 0.8 * 0.5 * 1 = 0.4 for the music. The last case goes out of range:
    // 2 and 3 act as 1, and -1 acts as 0.
    for (Case c : {Case{1, 1, 1, 0.5f, 0.8f}, Case{0.5f, 1, 0.5f, 0.125f, 0.4f},
                   Case{1, 0, 1, 0.5f, 0}, Case{2, -1, 3, 0.5f, 0}}) {
        mixer.masterVolume = c.master;
        mixer.musicVolume = c.musicVolume;
        mixer.effectsVolume = c.effects;
        app.Frames(1);
        ASSERT_EQ(Mix().voices.size(), 2u);
        EXPECT_FLOAT_EQ(Voice(0)->gain, c.effectGain);
        EXPECT_FLOAT_EQ(Voice(1)->gain, c.musicGain);
    }
}

TEST_F(AudioMixTest, VoicesAreHeardFromTheListenerOnTheMainCamera) {
    auto& source = AddSource("Horn", AudioGroup::Effects, 1);
    source.GetTransform().SetPosition({10, 0, 0});
    source.spatialBlend = 1;
    auto& camera = app.Scene().CreateObject("Camera");
    camera.tag = "MainCamera";
    // Horn minus camera is (0, 0, 5), and an unturned camera leaves that as it is.
    camera.GetTransform().SetPosition({10, 0, -5});  // looking along +z
    app.Frames(1);
    const auto* voice = Voice(0);
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->spatial);
    EXPECT_NEAR(voice->position.z, 5, 1e-4);  // straight ahead

    // A listener component wins over the tag. Turned to look along +x, it has the horn on its
    // left; half 2D draws the horn halfway toward it.
    auto& ears = app.Scene().CreateObject("Ears");
    ears.AddComponent<platform::AudioListener>();
    ears.GetTransform().SetPosition({10, 0, -5});
    ears.GetTransform().SetEulerAngles({0, 90, 0});
    // In the ears' frame the horn is at x = -5; a blend of 0.5 halves that to -2.5.
    source.spatialBlend = 0.5f;
    app.Frames(1);
    voice = Voice(0);
    EXPECT_NEAR(voice->position.x, -2.5, 1e-4);
    EXPECT_NEAR(voice->position.z, 0, 1e-4);

    source.spatialBlend = 0;
    app.Frames(1);
    EXPECT_FALSE(Voice(0)->spatial);
    EXPECT_NEAR(Voice(0)->position.Length(), 0, 1e-5);
}

TEST_F(AudioMixTest, RestartsAndOneShotsAreNewVoices) {
    auto& source = AddSource("Engine", AudioGroup::Effects, 1);
    app.Frames(1);
    ASSERT_EQ(Mix().voices.size(), 1u);
    // Copied by value, since the next frame brings a new mix.
    auto first = Mix().voices[0];
    source.Play();
    source.PlayOneShot(clip, 0.5f);
    app.Frames(1);
    ASSERT_EQ(Mix().voices.size(), 2u);
    // A restart keeps the voice's id and raises its start count by one; the one-shot gets an id of
    // its own.
    EXPECT_EQ(Mix().voices[0].id, first.id);
    EXPECT_EQ(Mix().voices[0].start, first.start + 1);
    EXPECT_NE(Mix().voices[1].id, first.id);
    EXPECT_FLOAT_EQ(Mix().voices[1].gain, 0.5f);

    app.app.Time().timeScale = 0;
    app.Frames(1);
    // A stopped game clock keeps the voice in the mix, marked as paused, whereas Stop below takes
    // it and the one-shot out.
    EXPECT_TRUE(Mix().voices[0].paused);
    source.Stop();
    app.Frames(1);
    EXPECT_TRUE(Mix().voices.empty());
}

}  // namespace
}  // namespace crumple::testing
