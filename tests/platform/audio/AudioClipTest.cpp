/*
 * Checks that sounds load by bare name from the resources folder of an asset library, and that
 * decoding gives back the samples the file describes. The fixture builds a throwaway asset folder
 * for tests that write their own files, while the test of committed sounds opens a library on the
 * real asset directory. LoadAudioClip yields a clip with its format, length and peak, and
 * AudioDecoder turns that clip into 16-bit samples, whole or in chunks. A failed load yields null
 * and puts the reason in the caller's error string.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "AudioTestClips.h"
#include "platform/audio/AudioDecoder.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::testing {
namespace {

using platform::AudioDecoder;
using platform::LoadAudioClip;

const std::filesystem::path Data = AUDIO_TEST_DATA;

class AudioClipTest : public ::testing::Test {
protected:
    // Puts the Ogg file in place before a test body runs. A failed copy throws here, so the test
    // fails at setup instead of with a puzzling null clip.
    AudioClipTest() : assets(dir.Path(), registry) {
        std::filesystem::create_directories(dir.Path() / "resources");
        std::filesystem::copy_file(Data / "tone.ogg", dir.Path() / "resources" / "tone.ogg");
    }

    // Members are built in declaration order, and assets is constructed from dir and registry, so
    // it has to stay last.
    TempDir dir;
    platform::ComponentRegistry registry;
    platform::AssetLibrary assets;
};

TEST_F(AudioClipTest, WavAndOggLoadByNameWithTheirFormat) {
    WriteToneClip(dir, "beep", 0.5, 8000);
    auto wav = LoadAudioClip(assets, "beep");
    ASSERT_NE(wav, nullptr);
    EXPECT_EQ(wav->format, platform::AudioFileFormat::Wav);
    EXPECT_EQ(wav->sampleRate, 8000);
    EXPECT_EQ(wav->channels, 1);
    // Half a second at 8000 frames a second is 4000 frames.
    EXPECT_EQ(wav->frames, 4000);

    auto ogg = LoadAudioClip(assets, "tone");
    ASSERT_NE(ogg, nullptr);
    EXPECT_EQ(ogg->format, platform::AudioFileFormat::Vorbis);
    EXPECT_EQ(ogg->sampleRate, 22050);
    EXPECT_NEAR(ogg->Length(), 1.5, 0.01);
    EXPECT_FALSE(ogg->Streamed());
}

TEST_F(AudioClipTest, DecodedSamplesAreTheSoundInTheFile) {
    auto wav = WriteToneClip(dir, "beep", 0.5, 8000);
    auto samples = AudioDecoder::DecodeAll(*wav);
    ASSERT_EQ(samples.size(), 4000u);
    EXPECT_EQ(samples[0], 0);
    EXPECT_EQ(*std::max_element(samples.begin(), samples.end()), 12000);

    auto ogg = LoadAudioClip(assets, "tone");
    auto decoded = AudioDecoder::DecodeAll(*ogg);
    EXPECT_EQ(static_cast<long long>(decoded.size()), ogg->frames);
    // The sum is a double because some 33,000 squared samples would overflow an int: at half scale
    // one square is about 268 million, so eight of them already reach the limit.
    double sum = 0;
    for (auto s : decoded)
        sum += double(s) * s;
    // Dividing by 32768 brings samples to the range -1 to 1. A sine of amplitude 0.5 then has a
    // root mean square of 0.5 / √2, about 0.354.
    double rms = std::sqrt(sum / decoded.size()) / 32768;
    EXPECT_NEAR(rms, 0.5 / std::sqrt(2.0), 0.02);  // the 0.5 sine it was made from
}

TEST_F(AudioClipTest, StreamingDecoderReadsInChunksAndRewinds) {
    auto ogg = LoadAudioClip(assets, "tone");
    auto decoder = AudioDecoder::Open(*ogg);
    std::vector<std::int16_t> chunk(4096);
    long long total = 0;
    // Read returns how much it delivered and 0 at the end, which stops the loop. At about 33,000
    // frames the clip is no multiple of 4096, so a short read has to be counted too.
    while (long long got = decoder->Read(chunk.data(), 4096))
        total += got;
    EXPECT_EQ(total, ogg->frames);
    decoder->Rewind();
    // The loop above left the decoder at its end, so a full chunk here shows that Rewind really
    // went back.
    EXPECT_EQ(decoder->Read(chunk.data(), 4096), 4096);
}

TEST(GeneratedSoundsTest, EveryCommittedSoundLoadsWithItsExpectedShape) {
    platform::ComponentRegistry registry;
    platform::AssetLibrary assets(CRUMPLE_ASSET_DIR, registry);
    struct Case {
        const char* name;
        double minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"engine_loop", 1, 1},         {"engine_start", 1, 2},
        {"impact_1", 0.5, 1.5},        {"impact_2", 0.5, 1.5},
        {"impact_3", 0.5, 1.5},        {"glass_break", 0.5, 1.5},
        {"mine_boom", 1.5, 3},         {"beam_crackle", 1, 2},
        {"coin_bay", 0.3, 1},          {"announcer_crash", 0.4, 1.2},
        {"announcer_smash", 0.4, 1.2}, {"announcer_wreck", 0.4, 1.2},
        {"announcer_boom", 0.4, 1.2},  {"music_scrapyard", 60, 90},
        {"music_demolition", 60, 90},  {"music_junkyard_groove", 60, 90},
        {"countdown_beep", 0.2, 0.4},  {"countdown_go", 0.5, 1},
        {"button_press", 0.03, 0.1},   {"empty_click", 0.1, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto clip = LoadAudioClip(assets, c.name, &error);
        // The assertion ends the whole test at the first sound that fails to load, because the
        // lines below dereference the clip.
        ASSERT_NE(clip, nullptr) << error;
        // The slack of a millionth absorbs rounding for engine_loop, whose minimum and maximum are
        // both exactly one second.
        EXPECT_GE(clip->Length(), c.minSeconds - 1e-6);
        EXPECT_LE(clip->Length(), c.maxSeconds + 1e-6);
        EXPECT_EQ(clip->Streamed(), c.minSeconds >= 60);  // music streams, effects do not
        // The master bus limits by each effect's loudest sample: it must be the real one.
        if (!clip->Streamed()) {
            auto samples = platform::AudioDecoder::DecodeAll(*clip);
            int loudest = 0;
            for (std::int16_t s : samples)
                loudest = std::max(loudest, std::abs(static_cast<int>(s)));
            // Full scale is 32768, so a loudest sample of 16384 gives a peak of 0.5. Widening to
            // int before taking the absolute value lets -32768 count as 32768, a peak of 1.
            EXPECT_FLOAT_EQ(clip->peak, static_cast<float>(loudest) / 32768.0f);
            EXPECT_GT(clip->peak, 0.2f);
        } else {
            // A streamed clip reports full scale as its peak, whatever its samples hold.
            EXPECT_EQ(clip->peak, 1);
        }
    }
}

TEST_F(AudioClipTest, MissingOrBrokenFilesGiveNoClipAndSayWhy) {
    struct Case {
        const char* name;
        std::string_view content;  ///< empty: no file
        const char* reason;
    };
    // Contents with NUL bytes carry an explicit length, since a string_view made from a plain
    // literal would end at the first NUL.
    const Case cases[] = {
        {"absent", {}, "no sound resource 'absent'"},
        {"text", "hello, not audio", "is not a RIFF/WAVE file"},
        {"cut", std::string_view("RIFF\x10\0\0\0WAVEfmt \x10\0\0\0", 20),
         "its format chunk is cut short"},
        {"empty", std::string_view("RIFF\x04\0\0\0WAVE", 12), "has no sample data"},
        {"../escape", {}, "no sound resource '../escape'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.content.empty())
            dir.Write(std::string("resources/") + c.name + ".wav", c.content);
        // A fresh string for each case, so a message left from the previous case cannot satisfy
        // the check.
        std::string error;
        EXPECT_EQ(LoadAudioClip(assets, c.name, &error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // Written apart from the table because the loop above gives its files the .wav extension.
    dir.Write("resources/fake.ogg", "OggS but not really");
    std::string error;
    EXPECT_EQ(LoadAudioClip(assets, "fake", &error), nullptr);
    EXPECT_NE(error.find("fake.ogg is not an Ogg Vorbis file"), std::string::npos) << error;
}

TEST_F(AudioClipTest, UnsupportedSampleFormatsAreRefused) {
    // A 32-bit float WAV: format tag 3.
    std::string header(
        "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x03\0\x01\0\x40\x1f\0\0\0\x7d\0\0\x04\0\x20\0"
        "data\0\0\0\0",
        44);
    dir.Write("resources/float.wav", header);
    std::string error;
    EXPECT_EQ(LoadAudioClip(assets, "float", &error), nullptr);
    EXPECT_NE(error.find("not PCM audio (format 3)"), std::string::npos) << error;
}

}  // namespace
}  // namespace crumple::testing
