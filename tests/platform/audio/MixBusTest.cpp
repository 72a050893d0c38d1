/*
 * Checks the master bus, which changes the gains of a frame's voices in place so that their summed
 * peaks stay under a ceiling and loud effects push the music down. Tests build voices around clips
 * that have a peak but no samples, pass them through Process once per frame, and read the gains
 * back. The bus keeps its limiter and duck between calls, so the order and number of frames
 * matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/MixBus.h"

namespace crumple::testing {
namespace {

using platform::AudioGroup;
using platform::AudioVoice;
using platform::MixBus;

constexpr float Frame = 1.0f / 60;

std::shared_ptr<const platform::AudioClip> ClipPeaking(float peak) {
    auto clip = std::make_shared<platform::AudioClip>();
    clip->peak = peak;
    return clip;
}

// The id tells the bus whether a voice is new or the same one ringing on, so tests reuse or change
// it on purpose.
AudioVoice Voice(std::uint64_t id, AudioGroup group, float gain, float peak = 1) {
    AudioVoice v;
    v.id = id;
    v.group = group;
    v.gain = gain;
    v.clip = ClipPeaking(peak);
    return v;
}

// Adds the voices' peaks as if all hit at once, the worst case for the ceiling.
float Sum(const std::vector<AudioVoice>& voices) {
    float sum = 0;
    for (const AudioVoice& v : voices)
        sum += MixBus::PeakOf(v);
    return sum;
}

TEST(MixBusTest, APileUpNeverPassesTheCeilingAndTheMixRecoversAfterIt) {
    MixBus bus;
    // Music at 0.5 × 0.9 and an effect at 0.4 × 0.5 add up to 0.65, low enough for the limiter to
    // stay at 1.
    std::vector<AudioVoice> bed = {Voice(1, AudioGroup::Music, 0.5f, 0.9f),
                                   Voice(2, AudioGroup::Effects, 0.4f, 0.5f)};
    std::vector<AudioVoice> voices = bed;
    bus.Process(voices, Frame);
    EXPECT_FLOAT_EQ(bus.LimiterGain(), 1) << "a quiet mix passes untouched";
    EXPECT_FLOAT_EQ(voices[1].gain, 0.4f);

    // Twelve full-volume crashes in one frame, then a few more while they ring.
    std::uint64_t id = 10;
    for (int frame = 0; frame < 30; ++frame) {
        // Rebuilt from the bed each frame, because Process has already altered the gains and would
        // otherwise reduce them again and again.
        voices = bed;
        for (int crash = 0; crash < (frame == 0 ? 12 : 3); ++crash)
            voices.push_back(Voice(id++, AudioGroup::Effects, 1, 0.95f));
        bus.Process(voices, Frame);
        EXPECT_LE(Sum(voices), bus.ceiling + 1e-5f) << "frame " << frame;
    }
    EXPECT_LT(bus.LimiterGain(), 0.5f);
    for (int frame = 0; frame < 120; ++frame) {
        voices = bed;
        bus.Process(voices, Frame);
    }
    EXPECT_NEAR(bus.LimiterGain(), 1, 0.01f) << "two seconds after the pile-up";
}

TEST(MixBusTest, ALoudEffectDucksTheMusicOnceAndTheMusicComesBack) {
    MixBus bus;
    // Quiet enough music that the limiter stays out of it.
    AudioVoice music = Voice(1, AudioGroup::Music, 0.1f);
    // Takes the voices by value, so the caller's music keeps its gain of 0.1 from frame to frame.
    // The music has to come first in the list.
    auto frame = [&](std::vector<AudioVoice> voices) {
        bus.Process(voices, Frame);
        return voices.front().gain;  // the music's
    };
    EXPECT_FLOAT_EQ(frame({music}), 0.1f);
    EXPECT_FLOAT_EQ(frame({music, Voice(2, AudioGroup::Effects, 0.3f)}), 0.1f)
        << "a quiet effect leaves it";

    float ducked = frame({music, Voice(3, AudioGroup::Effects, 0.9f)});
    // Turns the gain ratio into decibels: music cut to half, 0.05, would read about -6.
    EXPECT_NEAR(20 * std::log10(ducked / 0.1f), -bus.duckDecibels, 0.01f);
    // The same crash ringing on is no new crash: the duck holds, then lets go.
    for (int i = 0; i < 15; ++i)
        frame({music, Voice(3, AudioGroup::Effects, 0.9f)});
    EXPECT_NEAR(frame({music}), ducked, 1e-4f) << "held for a moment";
    // 90 frames are 1.5 seconds, by which time the music must be fully back.
    for (int i = 0; i < 90; ++i)
        frame({music});
    EXPECT_FLOAT_EQ(frame({music}), 0.1f);

    // A music voice starting loud does not duck itself.
    EXPECT_FLOAT_EQ(frame({Voice(4, AudioGroup::Music, 1)}), 1);
}

TEST(MixBusTest, CountsFarVoicesByTheirDistanceFadeAndPausedOnesNotAtAll) {
    AudioVoice near = Voice(1, AudioGroup::Effects, 0.8f, 0.5f);
    EXPECT_FLOAT_EQ(MixBus::PeakOf(near), 0.4f);
    AudioVoice far = near;
    far.spatial = true;
    far.minDistance = 5;
    far.maxDistance = 100;
    far.position = {0, 0, 20};
    // The fade is minDistance over distance: 0.4 × 5 / 20 = 0.1.
    EXPECT_FLOAT_EQ(MixBus::PeakOf(far), 0.1f);
    far.position = {0, 0, 400};
    // Distance stops counting at 100, so 0.4 × 5 / 100 = 0.02.
    EXPECT_FLOAT_EQ(MixBus::PeakOf(far), 0.02f) << "no further fade past the far distance";
    far.position = {0, 0, 1};
    // Nearer than minDistance there is no boost, and the peak stays at 0.4.
    EXPECT_FLOAT_EQ(MixBus::PeakOf(far), 0.4f);
    near.paused = true;
    EXPECT_FLOAT_EQ(MixBus::PeakOf(near), 0);
}

}  // namespace
}  // namespace crumple::testing
