#include "Effects.h"

namespace crumple::soundgen {

namespace {

/// The pulse of one firing: a sharp rise and a quick fall within its cycle.
double FiringPulse(double cyclePhase) {
    // Only the fraction counts, so callers may pass an ever-growing phase. The sine makes one and
    // a half turns per cycle and is zero at both ends, so firings join without a jump; the peak is
    // about 0.33 near p = 0.09.
    double p = cyclePhase - std::floor(cyclePhase);
    return std::exp(-p * 9) * std::sin(2 * Pi * p * 1.5);
}

}  // namespace

Buffer EngineLoop() {
    Buffer out(1.0, 1);
    Noise noise(11);
    const double firing = 100;  // Hz: pitch 1 reads as about 3000 rpm
    // Two passes over the noise filter so its state at the end meets the start.
    LowPass rumble(400);
    std::vector<double> grit(out.Frames());
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < out.Frames(); ++i)
            grit[i] = rumble(noise.White());
    for (std::size_t i = 0; i < out.Frames(); ++i) {
        double t = static_cast<double>(i) / SampleRate;
        double pulse = FiringPulse(firing * t);
        // Every fourth firing a touch stronger: the uneven beat of a real engine.
        double beat = 1 + 0.25 * std::cos(2 * Pi * firing / 4 * t);
        double buzz = 0.35 * Saw(2 * firing * t) + 0.15 * Square(3 * firing * t, 0.3);
        double body = 0.5 * std::sin(2 * Pi * firing / 2 * t);
        out.Add(i, 0.9 * pulse * beat + buzz * (0.6 + 0.4 * pulse) + body +
                       0.5 * grit[i] * (0.5 + pulse));
    }
    out.Saturate(1.6);
    out.Normalize(0.5);  // dense and steady: it sits under the crashes, not over them
    return out;
}

Buffer EngineStart() {
    Buffer out(1.6, 1);
    Noise noise(12);
    LowPass muffle(2500);
    double crankPhase = 0, enginePhase = 0;
    for (std::size_t i = 0; i < out.Frames(); ++i) {
        double t = static_cast<double>(i) / SampleRate;
        // The starter cranks faster and faster, then the engine fires up and settles to idle.
        double crank = t < 0.75 ? 9 + 8 * t : 0;
        // The phase is summed from the changing frequency; multiplying that frequency by t would
        // bend the sweep. From 0.75 s on crank is 0, so the phase stands still until cranking ends
        // at 0.8 s.
        crankPhase += crank / SampleRate;
        double cranking = t < 0.8 ? (0.5 + 0.5 * std::sin(2 * Pi * crankPhase)) : 0;
        double whine = 0.25 * Square(t * (320 + 200 * t), 0.4) * (t < 0.8 ? 1 : 0);
        // Starts at 30 Hz, peaks near 67 Hz about a third of a second later, and has fallen to
        // about 48 Hz when the buffer ends.
        double firing = t < 0.7 ? 0 : 30 + 50 * std::exp(-(t - 0.7) * 3) * (t - 0.7) * 6;
        enginePhase += firing / SampleRate;
        double caught = t < 0.7 ? 0 : std::min(1.0, (t - 0.7) * 5) * std::exp(-(t - 0.7) * 0.4);
        double engine = (FiringPulse(enginePhase) + 0.3 * Saw(2 * enginePhase)) * caught;
        out.Add(i, muffle(cranking * (whine + 0.4 * noise.White()) + 1.2 * engine));
    }
    out.Normalize(0.85);
    return out;
}

Buffer Impact(int variant) {
    Buffer out(1.1, 1);
    Noise noise(100 + variant);
    LowPass crunch(1800 + 900 * variant);
    BandPass panel(260 + 110 * variant, 6);
    const double thumpHz[] = {62, 52, 74};
    const double metal[3][3] = {{431, 1187, 2210}, {517, 1330, 2671}, {389, 977, 1864}};
    double thumpPhase = 0;
    for (std::size_t i = 0; i < out.Frames(); ++i) {
        double t = static_cast<double>(i) / SampleRate;
        double burst = crunch(noise.White()) * Decay(t, 0.07 + 0.02 * variant);
        // Debris rattles on a little after the hit.
        double rattle = noise.Uniform() < 0.004 * Decay(t, 0.25) ? noise.White() : 0;
        // The thump starts at 2.5 times its base pitch and drops within a few hundredths of a
        // second: variant 0 goes from 155 Hz towards 62 Hz.
        thumpPhase += thumpHz[variant] * (1 + 1.5 * Decay(t, 0.03)) / SampleRate;
        double thump = std::sin(2 * Pi * thumpPhase) * Pluck(t, 0.003, 0.12);
        double ring = 0;
        // Higher partials are weaker and die sooner: levels 1, 1/2 and 1/3 with time constants
        // 0.12, 0.06 and 0.04 s.
        for (int k = 0; k < 3; ++k)
            ring += std::sin(2 * Pi * metal[variant][k] * t) * Decay(t, 0.12 / (k + 1)) / (k + 1);
        out.Add(i, 1.1 * burst + 1.3 * thump + 0.9 * panel(burst) + 0.25 * ring + 0.5 * rattle);
    }
    out.Saturate(1.4);
    out.Normalize(0.95);
    return out;
}

Buffer GlassBreak() {
    Buffer out(1.2, 1);
    Noise noise(21);
    HighPass bright(2500);
    for (std::size_t i = 0; i < out.Frames(); ++i) {
        double t = static_cast<double>(i) / SampleRate;
        out.Add(i, 0.8 * bright(noise.White()) * Decay(t, 0.05));
    }
    // Shards landing: short high pings scattered over the first half second.
    for (int shard = 0; shard < 46; ++shard) {
        // The power crowds the shards towards the start: a draw of 0.5 lands at about 0.2 s, not
        // 0.3. The latest ping starts before 0.6 s and lasts 0.3 s, so it ends inside the buffer.
        double at = 0.6 * std::pow(noise.Uniform(), 1.6);
        double hz = noise.Between(2800, 8500);
        double level = noise.Between(0.15, 0.5) * Decay(at, 0.35);
        double ring = noise.Between(0.02, 0.07);
        auto start = static_cast<std::size_t>(at * SampleRate);
        for (std::size_t j = 0; j < static_cast<std::size_t>(0.3 * SampleRate); ++j) {
            double t = static_cast<double>(j) / SampleRate;
            out.Add(start + j, level * std::sin(2 * Pi * hz * t) * Pluck(t, 0.0005, ring));
        }
    }
    out.Normalize(0.8);
    return out;
}

Buffer MineBoom() {
    Buffer out(2.6, 1);
    Noise noise(31);
    // Three poles keep the roar low; only the first instant cracks bright.
    LowPass deep1(220), deep2(220), deep3(220), mid(1200);
    double phase = 0;
    for (std::size_t i = 0; i < out.Frames(); ++i) {
        double t = static_cast<double>(i) / SampleRate;
        double n = noise.White();
        double crack = mid(n) * Decay(t, 0.025);
        double roar = deep3(deep2(deep1(n))) * 9 * Pluck(t, 0.01, 0.55);
        phase += (28 + 70 * Decay(t, 0.12)) / SampleRate;
        double sub = std::sin(2 * Pi * phase) * Pluck(t, 0.005, 0.5);
        out.Add(i, 1.2 * crack + roar + 1.4 * sub);
    }
    out.Saturate(2.0);
    out.Normalize(0.95);
    return out;
}

Buffer BeamCrackle() {
    Buffer out(1.5, 1);
    Noise noise(41);
    HighPass fizz(3000);
    BandPass zap(1800, 3);
    // Seconds left of the running spark. A new one can start only when this has run out, at an
    // average rate of 18 per second of waiting, and lasts 5 to 30 ms.
    double zapLeft = 0;
    for (std::size_t i = 0; i < out.Frames(); ++i) {
        double t = static_cast<double>(i) / SampleRate;
        // Mains-like hum that fits the loop: 120 Hz and its harmonics.
        double hum = 0.3 * Square(120 * t, 0.5) + 0.15 * Saw(240 * t);
        if (zapLeft <= 0 && noise.Uniform() < 18.0 / SampleRate)
            zapLeft = noise.Between(0.005, 0.03);
        double spark = 0;
        if (zapLeft > 0) {
            zapLeft -= 1.0 / SampleRate;
            spark = zap(noise.White()) * 2.5;
        }
        double crackle = noise.Uniform() < 0.01 ? noise.White() : 0;
        // The 6 Hz swell of the hum makes nine whole turns in the 1.5 s loop, so it too meets its
        // start.
        out.Add(i, hum * (0.7 + 0.3 * std::sin(2 * Pi * 6 * t)) + spark + 0.6 * crackle +
                       0.15 * fizz(noise.White()));
    }
    out.Normalize(0.75);
    return out;
}

Buffer CoinChime() {
    Buffer out(0.7, 1);
    const double notes[] = {MidiToHz(83), MidiToHz(88)};  // B5, then E6
    const double starts[] = {0, 0.075};
    for (int n = 0; n < 2; ++n) {
        auto first = static_cast<std::size_t>(starts[n] * SampleRate);
        // t restarts at each note's own start, so both begin at phase zero, and the second is
        // added over the first one's tail.
        for (std::size_t i = first; i < out.Frames(); ++i) {
            double t = static_cast<double>(i - first) / SampleRate;
            double env = Pluck(t, 0.002, n == 0 ? 0.08 : 0.2);
            double tone = std::sin(2 * Pi * notes[n] * t) +
                          0.35 * std::sin(2 * Pi * 2 * notes[n] * t) +
                          0.12 * std::sin(2 * Pi * 4.2 * notes[n] * t) * Decay(t, 0.03);
            out.Add(i, tone * env);
        }
    }
    out.Normalize(0.8);
    return out;
}

Buffer CountdownBeep(bool go) {
    // A square-ish tone with a soft edge reads over engines and music, like a race start light.
    double seconds = go ? 0.75 : 0.28;
    Buffer out(seconds, 1);
    double hz = go ? MidiToHz(81) : MidiToHz(69);  // A5 for GO, A4 for the numbers
    LowPass soften(4000);
    for (std::size_t i = 0; i < out.Frames(); ++i) {
        double t = static_cast<double>(i) / SampleRate;
        double attack = std::min(1.0, t / 0.004);
        double release = std::min(1.0, (seconds - t) / 0.03);
        double sustain = go && t > 0.25 ? Decay(t - 0.25, 0.2) : 1;
        double env = attack * sustain * release;
        double tone = 0.6 * Square(hz * t, 0.5) + 0.4 * std::sin(2 * Pi * 2 * hz * t);
        out.Add(i, soften(tone) * env);
    }
    out.Normalize(0.7);
    return out;
}

Buffer ButtonPress() {
    Buffer out(0.06, 1);
    Noise noise(51);
    BandPass body(1900, 4);
    for (std::size_t i = 0; i < out.Frames(); ++i) {
        double t = static_cast<double>(i) / SampleRate;
        double tick = body(noise.White()) * Pluck(t, 0.0008, 0.008);
        double tone = std::sin(2 * Pi * 1400 * t) * Pluck(t, 0.001, 0.015);
        out.Add(i, 2.5 * tick + 0.6 * tone);
    }
    out.Normalize(0.5);
    return out;
}

Buffer EmptyClick() {
    Buffer out(0.16, 1);
    Noise noise(52);
    LowPass dull(900);
    for (std::size_t i = 0; i < out.Frames(); ++i) {
        double t = static_cast<double>(i) / SampleRate;
        // Two quick clicks and a low knock: a trigger pulled on nothing.
        double clicks =
            dull(noise.White()) * (Pluck(t, 0.0005, 0.006) + Pluck(t - 0.06, 0.0005, 0.006));
        double knock = std::sin(2 * Pi * 180 * t) * Pluck(t, 0.001, 0.02);
        out.Add(i, 3 * clicks + 0.5 * knock);
    }
    out.Normalize(0.6);
    return out;
}

Buffer LogoSting() {
    Buffer out(3.2, 2);
    Noise noise(53);
    LowPass rumble(900), body(2400), crunchTone(1500);
    constexpr double Hit = 0.95;  // (s) the rev ends in a crash here
    double enginePhase = 0;
    // A major chord after the crash, spread a little left and right: E4, G#4, B4, E5.
    const double chord[] = {MidiToHz(64), MidiToHz(68), MidiToHz(71), MidiToHz(76)};
    const double pan[] = {-0.4, 0.3, -0.15, 0.45};
    for (std::size_t i = 0; i < out.Frames(); ++i) {
        double t = static_cast<double>(i) / SampleRate;
        // The rev: firing pulses climbing from idle to a scream, cut off by the hit.
        double rpm = 900 + 5200 * std::pow(std::min(t / Hit, 1.0), 1.6);
        enginePhase += rpm / 60 * 2 / SampleRate;
        double rev = t < Hit ? body(FiringPulse(enginePhase) + 0.3 * Saw(enginePhase * 2)) *
                                   Pluck(t, 0.15, 10) * (0.5 + 0.5 * t / Hit)
                             : 0;
        double crashTime = t - Hit;
        double crash = 0;
        if (crashTime >= 0) {
            double n = noise.White();
            crash = 1.6 * rumble(n) * Pluck(crashTime, 0.003, 0.35) +
                    0.8 * crunchTone(n) * Pluck(crashTime, 0.001, 0.06) +
                    1.2 * std::sin(2 * Pi * (45 + 60 * Decay(crashTime, 0.08)) * crashTime) *
                        Pluck(crashTime, 0.002, 0.3);
        }
        double left = 0.4 * rev + crash, right = 0.4 * rev + crash;
        double chordTime = crashTime - 0.12;
        for (int k = 0; k < 4; ++k) {
            double env = Pluck(chordTime - 0.03 * k, 0.01, 0.9);
            double tone = Triangle(chord[k] * chordTime) + 0.3 * std::sin(4 * Pi * chord[k] * t);
            left += 0.22 * tone * env * (1 - pan[k]);
            right += 0.22 * tone * env * (1 + pan[k]);
        }
        out.Add(i, left, right);
    }
    out.Saturate(1.5);
    out.Normalize(0.85);
    return out;
}

}  // namespace crumple::soundgen
