#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandLine.h"
#include "platform/audio/WavFile.h"

namespace crumple::cli {
namespace {

/// A recorded mix folded to mono, with the measures an ear would use.
struct Recording {
    int rate = 0;
    std::vector<float> mono;

    static Recording Read(const std::filesystem::path& file) {
        std::string error;
        auto layout = platform::ReadWavLayout(file, error);
        if (!layout)
            throw std::runtime_error(error);
        Recording r;
        r.rate = layout->sampleRate;
        auto decoder = platform::OpenWavDecoder(file);
        std::vector<std::int16_t> chunk(4096 * static_cast<std::size_t>(layout->channels));
        while (long long frames = decoder->Read(chunk.data(), 4096)) {
            for (long long f = 0; f < frames; ++f) {
                float sum = 0;
                for (int c = 0; c < layout->channels; ++c)
                    sum += chunk[static_cast<std::size_t>(f * layout->channels + c)];
                r.mono.push_back(sum / static_cast<float>(layout->channels) / 32768.0f);
            }
        }
        return r;
    }

    double Seconds() const { return static_cast<double>(mono.size()) / rate; }
    std::size_t At(double seconds) const {
        return std::min(mono.size(), static_cast<std::size_t>(std::max(0.0, seconds) * rate));
    }

    /// Sign changes per second around the window's mean: twice the pitch of a plain tone.
    double ZeroCrossingRate(double from, double to) const {
        std::size_t begin = At(from), end = At(to);
        double mean = 0;
        for (std::size_t i = begin; i < end; ++i)
            mean += mono[i];
        mean /= static_cast<double>(end - begin);
        int crossings = 0;
        for (std::size_t i = begin + 1; i < end; ++i)
            crossings += (mono[i - 1] - mean) * (mono[i] - mean) < 0 ? 1 : 0;
        return crossings / (to - from);
    }

    /// Loudness of each consecutive window of `window` seconds.
    std::vector<double> Rms(double window) const {
        std::vector<double> out;
        auto size = static_cast<std::size_t>(window * rate);
        for (std::size_t start = 0; start + size <= mono.size(); start += size) {
            double sum = 0;
            for (std::size_t i = start; i < start + size; ++i)
                sum += static_cast<double>(mono[i]) * mono[i];
            out.push_back(std::sqrt(sum / static_cast<double>(size)));
        }
        return out;
    }
};

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

TEST(RecordedMixTest, EnginePitchFollowsTheThrottleAndTheCrashIsALoudPeak) {
    // Kept after the run, to be listened to.
    std::filesystem::path data = std::filesystem::path(CRUMPLE_PLAYTHROUGH_OUT) / "RecordedMix";
    std::filesystem::remove_all(data);
    std::filesystem::path wav = data / "mix.wav";
    // The arena's music would drown the engine's pitch: the player here has turned it off.
    std::filesystem::path config = data / "config";
    std::filesystem::create_directories(config / "crumple");
    std::ofstream(config / "crumple" / "settings.json") << R"({"musicVolume": 0})";
    std::string configHome = config.string();
    Environment noDisplay{[&](const char* name) -> const char* {
        return std::string_view(name) == "XDG_CONFIG_HOME" ? configHome.c_str() : nullptr;
    }};
    std::ostringstream out, err;
    // Sound needs no picture: the recording is the same with --offscreen.
    ASSERT_EQ(RunCommandLine({"--data-dir", data.string(), "play", "--script",
                              std::string(CRUMPLE_PLAYTHROUGH_DIR) + "/RecordedMix.script",
                              "--scene", "Arena", "--seed", "1", "--audio-out", wav.string()},
                             out, err, noDisplay),
              0)
        << err.str();
    Recording mix = Recording::Read(wav);
    // The script idles through the start count (its beeps end by 3.8 s), then opens the throttle.
    constexpr double IdleFrom = 4.0;
    constexpr double ThrottleAt = 5.0;
    ASSERT_GT(mix.Seconds(), 13.5);

    // The crash: the loudest moment once the car is moving.
    constexpr double Window = 0.05;
    std::vector<double> rms = mix.Rms(Window);
    auto first = static_cast<std::ptrdiff_t>(ThrottleAt / Window);
    auto peak = std::max_element(rms.begin() + first, rms.end());
    double peakAt = static_cast<double>(peak - rms.begin()) * Window;
    SCOPED_TRACE("crash at " + std::to_string(peakAt) + " s");
    ASSERT_GT(peakAt, ThrottleAt + 1.5) << "the car needs time to reach anything";
    std::vector<double> around(peak - static_cast<std::ptrdiff_t>(1 / Window), peak);
    around.insert(around.end(), peak + 1, peak + 1 + static_cast<std::ptrdiff_t>(1 / Window));
    EXPECT_GT(*peak, 1.8 * Median(around)) << "a peak over the second either side of it";
    double idleLoudest = *std::max_element(
        rms.begin() + static_cast<std::ptrdiff_t>(IdleFrom / Window), rms.begin() + first - 2);
    EXPECT_GT(*peak, 2 * idleLoudest) << "far louder than anything at idle";

    // Before the crash, at full throttle, the engine runs well above its idle pitch.
    double idle = mix.ZeroCrossingRate(IdleFrom, ThrottleAt - 0.1);
    double revving = mix.ZeroCrossingRate(std::max(ThrottleAt + 1, peakAt - 1.7), peakAt - 0.2);
    EXPECT_GT(revving, 1.6 * idle)
        << "idle " << idle << ", full throttle " << revving << " crossings a second";

    // The master bus keeps even the crash's loudest sample off full scale.
    float loudest = 0;
    for (float sample : mix.mono)
        loudest = std::max(loudest, std::abs(sample));
    EXPECT_LT(loudest, 0.95f);
}

TEST(RecordedMixTest, TheLogoRevsIntoACrashAndRingsOut) {
    std::filesystem::path data = std::filesystem::path(CRUMPLE_PLAYTHROUGH_OUT) / "LogoSting";
    std::filesystem::remove_all(data);
    std::filesystem::path wav = data / "logo.wav";
    Environment noDisplay{[](const char*) -> const char* { return nullptr; }};
    std::ostringstream out, err;
    ASSERT_EQ(RunCommandLine({"--data-dir", data.string(), "play", "--script",
                              std::string(CRUMPLE_PLAYTHROUGH_DIR) + "/LogoSting.script",
                              "--scene", "Logo", "--audio-out", wav.string()},
                             out, err, noDisplay),
              0)
        << err.str();
    Recording mix = Recording::Read(wav);
    constexpr double Window = 0.1;
    std::vector<double> rms = mix.Rms(Window);
    ASSERT_GE(rms.size(), 22u);
    // The engine climbs toward the crash just before one second, which is the loudest moment;
    // the chord then dies away but is still heard a second later.
    auto peak = std::max_element(rms.begin(), rms.end());
    double peakAt = static_cast<double>(peak - rms.begin()) * Window;
    EXPECT_NEAR(peakAt, 1.0, 0.25);
    EXPECT_GT(*peak, 0.1) << "clearly heard";
    EXPECT_GT(rms[9], rms[2]) << "the rev grows";
    EXPECT_GT(rms[20], 0.05 * *peak) << "the chord still rings at two seconds";
    EXPECT_LT(rms[20], 0.5 * *peak) << "and has faded";
}

}  // namespace
}  // namespace crumple::cli
