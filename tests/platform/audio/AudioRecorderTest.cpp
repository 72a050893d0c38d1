/*
 * Records runs of the app into a WAV file through the recorder device, then decodes the file and
 * measures how loud chosen stretches of it are. SetUp installs the recorder before the scene is
 * loaded, a test plays sources for a set time, and Finish closes the audio and hands back the
 * samples. Nothing can be played into the recording after Finish. The measured windows keep a
 * margin from the start and end of each sound, so frame rounding doesn't decide a result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AudioTestClips.h"
#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/openal/AudioRecorder.h"
#include "platform/scene/Scene.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

using platform::AudioRecorder;

/// Loudness of each channel of a stereo recording between two times (0 to 1).
struct ChannelLevels {
    double left = 0, right = 0;
};
// Root mean square per channel, with samples scaled so that full scale is 1. A sine with a peak of
// 12000 gives 12000 / 32768 / sqrt(2), about 0.26, well above the 0.1 the tests ask for. Samples
// alternate left and right, so frame i sits at 2i and 2i + 1. The window must lie inside the
// recording and hold at least one frame.
ChannelLevels Levels(const std::vector<std::int16_t>& stereo, double from, double to) {
    auto first = static_cast<std::size_t>(from * AudioRecorder::SampleRate);
    auto last = static_cast<std::size_t>(to * AudioRecorder::SampleRate);
    double left = 0, right = 0;
    for (std::size_t i = first; i < last; ++i) {
        left += std::pow(stereo[2 * i] / 32768.0, 2);
        right += std::pow(stereo[2 * i + 1] / 32768.0, 2);
    }
    double n = static_cast<double>(last - first);
    return {std::sqrt(left / n), std::sqrt(right / n)};
}

class AudioRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto recorder = AudioRecorder::Open(dir.Path() / "mix.wav", error);
        // Where the recorder can't be opened the test is skipped with the reason; a skip in SetUp
        // also keeps the test body from running.
        if (!recorder)
            GTEST_SKIP() << error;
        app.app.Audio().SetDevice(std::move(recorder), app.app.GetLog());
        app.app.LoadEmptyScene();
        // The tagged camera is the listener. It stays where it was created, unturned, so +x in the
        // scene is on its right.
        app.Scene().CreateObject("Camera").tag = "MainCamera";
    }

    std::vector<std::int16_t> Finish() {
        // Closing comes first, so that the file is complete when it is opened for reading.
        app.app.Audio().Close(app.app.GetLog());
        auto clip = platform::OpenAudioClip(dir.Path() / "mix.wav", "mix");
        // ASSERT macros can't be used in a function that returns a value, so the null check is
        // written out below.
        EXPECT_NE(clip, nullptr);
        if (!clip)
            return {};
        EXPECT_EQ(clip->channels, 2);
        EXPECT_EQ(clip->sampleRate, AudioRecorder::SampleRate);
        return platform::AudioDecoder::DecodeAll(*clip);
    }

    TempDir dir;
    TestApp app;
};

TEST_F(AudioRecorderTest, WritesTheMixOfTheRunAtItsLength) {
    auto& source = app.Scene().CreateObject("Speaker").AddComponent<platform::AudioSource>();
    // Keeps the source quiet until Play, which makes the first half second silent.
    source.playOnAwake = false;
    source.clip = WriteToneClip(dir, "tone", 1.0);
    app.RunFor(0.5);
    source.Play();
    app.RunFor(1.5);

    auto mix = Finish();
    // Two samples make one frame; 0.5 + 1.5 seconds were run, and the length may be off by a 60th
    // of a second.
    EXPECT_NEAR(mix.size() / 2.0, 2.0 * AudioRecorder::SampleRate,
                AudioRecorder::SampleRate / 60.0);
    EXPECT_LT(Levels(mix, 0, 0.45).left, 0.001);
    ChannelLevels tone = Levels(mix, 0.6, 1.4);
    EXPECT_GT(tone.left, 0.1);
    EXPECT_NEAR(tone.left, tone.right, 0.01);  // a 2D sound sits in the middle
    EXPECT_LT(Levels(mix, 1.6, 2.0).left, 0.001);
}

TEST_F(AudioRecorderTest, PlacesA3DSoundAndFadesItWithDistance) {
    auto clip = WriteToneClip(dir, "tone", 0.5);
    platform::AudioSource::PlayClipAtPoint(app.Scene(), clip, {5, 0, 0});
    app.RunFor(0.6);
    platform::AudioSource::PlayClipAtPoint(app.Scene(), clip, {0, 0, 60});
    app.RunFor(0.6);

    auto mix = Finish();
    // The first clip sounds from 0 to 0.5 s and the second from 0.6 to 1.1 s, so each window falls
    // inside one of them.
    ChannelLevels near = Levels(mix, 0.1, 0.4);
    ChannelLevels far = Levels(mix, 0.7, 1.0);
    EXPECT_GT(near.right, 2 * near.left);  // on the listener's right
    EXPECT_GT(near.right, 3 * std::max(far.left, far.right));
    // At 60 units the sound is weak but must not vanish.
    EXPECT_GT(far.left, 0.005);
}

TEST_F(AudioRecorderTest, StreamsALongClipWithoutGaps) {
    auto& source = app.Scene().CreateObject("Music").AddComponent<platform::AudioSource>();
    source.playOnAwake = false;
    source.group = platform::AudioGroup::Music;
    source.clip = WriteToneClip(dir, "long", 12.0);
    // Guards the premise: a clip that was not streamed would pass without testing streaming.
    ASSERT_TRUE(source.clip->Streamed());
    source.Play();
    app.RunFor(12.5);

    auto mix = Finish();
    // Samples a tenth of a second every quarter second; the last window ends at 11.7 s, before the
    // tone does.
    for (double t = 0.1; t < 11.8; t += 0.25)
        ASSERT_GT(Levels(mix, t, t + 0.1).left, 0.1) << "at " << t << " s";
    EXPECT_LT(Levels(mix, 12.2, 12.5).left, 0.001);
}

TEST_F(AudioRecorderTest, AClipPlaysAgainLongAfterItsBufferWasFreed) {
    auto& source = app.Scene().CreateObject("Speaker").AddComponent<platform::AudioSource>();
    source.playOnAwake = false;
    source.clip = WriteToneClip(dir, "tone", 0.25);
    source.Play();
    app.RunFor(12.0, 1.0f / 100);  // 1200 frames of silence after it: its buffer goes
    source.Play();
    app.RunFor(0.5, 1.0f / 100);

    auto mix = Finish();
    EXPECT_GT(Levels(mix, 0.05, 0.2).left, 0.1);
    EXPECT_LT(Levels(mix, 1.0, 11.9).left, 0.001);
    // The second Play comes at 12.0 s and its tone lasts until 12.25 s, so this window lies within
    // it.
    EXPECT_GT(Levels(mix, 12.05, 12.2).left, 0.1);
}

TEST(AudioRecorderFileTest, AFileThatCannotBeWrittenIsOneErrorAndLeavesTheOutputAsItWas) {
    TestApp app;
    EXPECT_FALSE(app.app.Audio().RecordTo("/nonexistent-folder/mix.wav", app.app.GetLog()));
    // The text after the last colon is left unchecked, as only the fixed part of the message
    // matters here.
    EXPECT_TRUE(app.log->Contains("audio: cannot record to /nonexistent-folder/mix.wav: "));
    EXPECT_EQ(app.app.Audio().Device().Name(), "null");
}

}  // namespace
}  // namespace crumple::testing
