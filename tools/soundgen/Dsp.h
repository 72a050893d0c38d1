#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace crumple::soundgen {

constexpr int SampleRate = 44100;
constexpr double Pi = 3.14159265358979323846;

/// A seeded source of noise that draws the same numbers on every machine (the standard
/// distributions do not promise that).
class Noise {
public:
    explicit Noise(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    /// Uniform in [0, 1).
    double Uniform() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<double>(state_ >> 11) * (1.0 / 9007199254740992.0);
    }
    double Between(double low, double high) { return low + (high - low) * Uniform(); }
    /// White noise in [-1, 1).
    double White() { return Uniform() * 2 - 1; }

private:
    std::uint64_t state_;
};

/// One-pole low-pass filter.
struct LowPass {
    double coefficient = 1;
    double state = 0;
    explicit LowPass(double cutoffHz) { SetCutoff(cutoffHz); }
    void SetCutoff(double cutoffHz) { coefficient = 1 - std::exp(-2 * Pi * cutoffHz / SampleRate); }
    double operator()(double in) { return state += coefficient * (in - state); }
};

/// One-pole high-pass filter.
struct HighPass {
    LowPass low;
    explicit HighPass(double cutoffHz) : low(cutoffHz) {}
    double operator()(double in) { return in - low(in); }
};

/// A state-variable band-pass filter, for resonant bodies and formant-like colour.
struct BandPass {
    double f, q, low = 0, band = 0;
    BandPass(double centreHz, double resonance)
        : f(2 * std::sin(Pi * centreHz / SampleRate)), q(1 / resonance) {}
    double operator()(double in) {
        low += f * band;
        double high = in - low - q * band;
        band += f * high;
        return band;
    }
};

inline double Decay(double t, double seconds) {
    return t < 0 ? 0 : std::exp(-t / seconds);
}
/// Rises over `attack` seconds, then decays with time constant `decay`.
inline double Pluck(double t, double attack, double decay) {
    if (t < 0)
        return 0;
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}
inline double Saw(double phase) {
    return 2 * (phase - std::floor(phase)) - 1;
}
inline double Square(double phase, double duty = 0.5) {
    return phase - std::floor(phase) < duty ? 1 : -1;
}
inline double Triangle(double phase) {
    return 1 - 4 * std::abs(phase - std::floor(phase) - 0.5);
}
inline double MidiToHz(double note) {
    return 440 * std::pow(2.0, (note - 69) / 12);
}

/// A mono or stereo buffer of floating samples, mixed into and then written out.
struct Buffer {
    int channels = 1;
    std::vector<double> samples;

    Buffer(double seconds, int channelCount)
        : channels(channelCount),
          samples(static_cast<std::size_t>(seconds * SampleRate) * channelCount, 0.0) {}
    std::size_t Frames() const { return samples.size() / channels; }
    double Seconds() const { return static_cast<double>(Frames()) / SampleRate; }
    /// Adds to a frame, wrapping past the end when `wrap` (for seamless loops).
    void Add(std::size_t frame, double left, double right, bool wrap = false) {
        if (frame >= Frames()) {
            if (!wrap)
                return;
            frame %= Frames();
        }
        if (channels == 1) {
            samples[frame] += 0.5 * (left + right);
        } else {
            samples[2 * frame] += left;
            samples[2 * frame + 1] += right;
        }
    }
    void Add(std::size_t frame, double mono, bool wrap = false) { Add(frame, mono, mono, wrap); }
    /// Scales so the loudest sample is `peak` (0 to 1).
    void Normalize(double peak);
    /// Soft-clips everything, for a denser sound.
    void Saturate(double drive);
    std::vector<std::int16_t> ToPcm() const;
};

}  // namespace crumple::soundgen
