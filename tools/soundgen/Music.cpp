/*
 * Composes and renders a looping track from a TrackStyle. RenderTrack draws two four-bar phrases,
 * then walks the bars and asks the Arranger for drums, bass, chords and lead; each voice is a
 * small lambda that Render calls once per sample and adds to one shared buffer. One Noise, seeded
 * from the style, serves both the phrases and the drum sounds, so the phrases have to be drawn
 * first if the melody is to depend on the seed alone. Saturation and normalising come last, when
 * the tails that wrap round are already in place.
 */
#include "Music.h"

#include <algorithm>

namespace crumple::soundgen {

namespace {

/// Renders notes into a loop; everything that rings past the end comes back at its start.
class Arranger {
public:
    // Keeps references to both arguments, so the style and the buffer must outlive it.
    Arranger(const TrackStyle& style, Buffer& out)
        : style_(style), out_(out), beat_(60.0 / style.bpm), noise_(style.seed) {}

    double Beat() const { return beat_; }
    double Bar() const { return 4 * beat_; }
    /// Where an eighth note falls, with the style's swing.
    double Eighth(int bar, int eighth) const {
        double t = bar * Bar() + eighth * beat_ / 2;
        // Only odd eighths move: at 100 bpm a swing of 0.18 delays them by 0.18 x 0.3 = 0.054 s.
        return eighth % 2 ? t + style_.swing * beat_ / 2 : t;
    }

    void Kick(double at, double level) {
        double phase = 0;
        Render(at, 0.45, [&](double t) {
            phase += (48 + 110 * Decay(t, 0.03)) / SampleRate;
            double v = std::sin(2 * Pi * phase) * Pluck(t, 0.001, 0.16) * level;
            return std::pair{v, v};
        });
    }
    void Snare(double at, double level) {
        BandPass body(1900, 0.8);
        Render(at, 0.3, [&](double t) {
            double v = (body(noise_.White()) * Decay(t, 0.09) +
                        0.5 * std::sin(2 * Pi * 185 * t) * Decay(t, 0.05)) *
                       level;
            return std::pair{v * 0.9, v};
        });
    }
    void Hat(double at, double level, bool open) {
        HighPass air(7000);
        Render(at, open ? 0.3 : 0.08, [&](double t) {
            double v = air(noise_.White()) * Decay(t, open ? 0.1 : 0.022) * level;
            return std::pair{v * 0.7, v};
        });
    }
    void Bass(double at, double length, int note, double level) {
        double hz = MidiToHz(note);
        LowPass tone(900);
        Render(at, length + 0.05, [&](double t) {
            // The cutoff falls from 1650 Hz towards 250 Hz for a plucked attack. SetCutoff leaves
            // the filter's state alone, so the sweep causes no jumps.
            tone.SetCutoff(250 + 1400 * Decay(t, 0.06));
            double raw = 0.7 * Saw(hz * t) + 0.5 * Square(hz * t * 0.5, 0.5);
            // Past length an extra 0.01 s decay sets in, and the 0.05 s added to the render time
            // lets it fall below 1% before the cut.
            double v =
                tone(raw) * Pluck(t, 0.004, 0.25) * (t < length ? 1 : Decay(t - length, 0.01));
            return std::pair{v * level, v * level};
        });
    }
    void Chord(double at, double length, const std::vector<int>& notes, double level) {
        LowPass warmL(2200), warmR(2200);
        Render(at, length + 0.2, [&](double t) {
            double l = 0, r = 0;
            for (int n : notes) {
                double hz = MidiToHz(n);
                l += Saw(hz * 0.997 * t);
                r += Saw(hz * 1.003 * t);
            }
            double env = Pluck(t, 0.01, 0.35) * (t < length ? 1 : Decay(t - length, 0.06));
            return std::pair{warmL(l) * env * level, warmR(r) * env * level};
        });
    }
    void Lead(double at, double length, int note, double level) {
        double hz = MidiToHz(note);
        LowPass soften(style_.squareLead ? 3200 : 5000);
        Render(at, length + 0.15, [&](double t) {
            double vibrato = 1 + 0.004 * std::sin(2 * Pi * 5.5 * t) * std::min(1.0, t * 4);
            double phase = hz * vibrato * t;
            double raw = style_.squareLead ? Square(phase, 0.35) : Triangle(phase) * 1.6;
            double env = Pluck(t, 0.006, 0.5) * (t < length ? 1 : Decay(t - length, 0.04));
            double v = soften(raw) * env * level;
            return std::pair{v, v};
        });
    }

    Noise& Random() { return noise_; }

private:
    // Calls voice in sample order from t = 0, which the voices need because they carry filter
    // state or phase from call to call.
    template <class F>
    void Render(double at, double seconds, F&& voice) {
        auto first = static_cast<std::size_t>(at * SampleRate);
        auto count = static_cast<std::size_t>(seconds * SampleRate);
        for (std::size_t i = 0; i < count; ++i) {
            auto [l, r] = voice(static_cast<double>(i) / SampleRate);
            out_.Add(first + i, l, r, true);
        }
    }

    const TrackStyle& style_;
    Buffer& out_;
    double beat_;
    Noise noise_;
};

constexpr int PentatonicMinor[] = {0, 3, 5, 7, 10};

std::vector<int> ChordNotes(int root, bool minor) {
    return {root, root + (minor ? 3 : 4), root + 7, root + 12};
}

void Drums(Arranger& a, int bar, bool fill, bool sparse) {
    for (int beat = 0; beat < 4; ++beat) {
        double t = a.Eighth(bar, 2 * beat);
        if (!sparse || beat % 2 == 0)
            a.Kick(t, 0.9);
        if (beat % 2 == 1)
            a.Snare(t, sparse ? 0.35 : 0.55);
        a.Hat(a.Eighth(bar, 2 * beat + 1), 0.22, beat == 3 && !sparse);
        if (!sparse)
            a.Hat(t, 0.12, false);
    }
    if (fill) {
        // The fill runs from the third beat in even steps, without swing, growing from 0.3 to 0.6.
        for (int k = 0; k < 4; ++k)
            a.Snare(a.Eighth(bar, 4) + k * a.Beat() / 2, 0.3 + 0.1 * k);
    }
}

/// A four-bar phrase of eighth notes in steps over the pentatonic scale; each eighth may rest.
std::vector<int> Phrase(Noise& random) {
    std::vector<int> steps(32, -1);
    int degree = 5 + static_cast<int>(random.Uniform() * 3);
    for (int i = 0; i < 32; ++i) {
        bool strong = i % 4 == 0;
        if (random.Uniform() < (strong ? 0.85 : 0.45)) {
            // Moves by at most two degrees either way, and stays put on a draw from 0.4 up to 0.6.
            // Rests leave degree unchanged, so the line resumes near where it stopped.
            degree = std::clamp(degree + static_cast<int>(random.Uniform() * 5) - 2, 0, 11);
            steps[i] = degree;
        }
    }
    steps[31] = -1;  // breathe before the next phrase
    return steps;
}

// Five degrees make an octave: with keyRoot 45, degree 7 gives 45 + 24 + 12 + 5 = 86. The degree
// must not be negative, so the caller filters out rests.
int DegreeToNote(int keyRoot, int degree) {
    return keyRoot + 24 + 12 * (degree / 5) + PentatonicMinor[degree % 5];
}

}  // namespace

Buffer RenderTrack(const TrackStyle& style) {
    Buffer out(style.bars * 4 * 60.0 / style.bpm, 2);
    Arranger a(style, out);
    std::vector<int> phraseA = Phrase(a.Random()), phraseB = Phrase(a.Random());
    for (int bar = 0; bar < style.bars; ++bar) {
        // Needs a progression that is not empty and a minorChords entry for each chord in it.
        std::size_t c = static_cast<std::size_t>(bar) % style.progression.size();
        int root = style.keyRoot + style.progression[c];
        bool minor = style.minorChords[c];
        // Sections last eight bars and repeat after 32, so a 36-bar track ends on four bars of
        // section 0.
        int section = (bar / 8) % 4;  // 0 and 2 full, 1 without the lead, 3 lighter drums
        Drums(a, bar, bar % 8 == 7, section == 3);
        for (int e = 0; e < 8; ++e) {
            // With root 45 the bar runs 33, 33, 33, 45, 33, 33, 40, 45.
            int note = root - 12 + (e % 4 == 3 ? 12 : 0) + (e == 6 ? 7 : 0);
            a.Bass(a.Eighth(bar, e), a.Beat() / 2 * 0.85, note, 0.32);
        }
        auto chord = ChordNotes(root + 12, minor);
        if (section == 1) {
            a.Chord(a.Eighth(bar, 0), a.Bar() * 0.95, chord, 0.07);
        } else {
            for (int stab : {0, 3, 6})
                a.Chord(a.Eighth(bar, stab), a.Beat() * 0.6, chord, 0.09);
        }
        if (section == 1)
            continue;
        const auto& phrase = (bar / 4) % 2 ? phraseB : phraseA;
        for (int e = 0; e < 8; ++e) {
            int step = phrase[static_cast<std::size_t>((bar % 4) * 8 + e)];
            if (step >= 0)
                a.Lead(a.Eighth(bar, e), a.Beat() / 2 * 0.9, DegreeToNote(style.keyRoot, step),
                       0.13);
        }
    }
    out.Saturate(1.2);
    out.Normalize(0.89);
    return out;
}

}  // namespace crumple::soundgen
