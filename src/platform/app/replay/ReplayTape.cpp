/*
 * Packs a tape into a compact byte string and unpacks it again. EncodeTape and DecodeTape mirror
 * each other: both start from a default ReplayFrame, go through the frames as differences from the
 * one before, then handle checks and events with their frame numbers as differences. Writer and
 * Reader hold the matching byte forms of numbers, times and controls, so a change to one side
 * needs the same change on the other. Short forms are used just where they give back exactly the
 * same float bits, since a replay must repeat its inputs exactly. The reader throws
 * ReplayStreamError on damage it detects.
 */
#include "platform/app/replay/ReplayTape.h"

#include <array>
#include <cmath>
#include <cstring>

namespace crumple::platform {

namespace {

// A frame record's first byte.
constexpr std::uint8_t SecondsChanged = 1 << 0;
constexpr std::uint8_t ScaleChanged = 1 << 1;
constexpr std::uint8_t ControlsChanged = 1 << 2;
// This bit and the three after it give the frame's own state, not a change, so each record sets
// them afresh.
constexpr std::uint8_t NitroHeld = 1 << 3;
constexpr std::uint8_t MinePressed = 1 << 4;
constexpr std::uint8_t BeamPressed = 1 << 5;
constexpr std::uint8_t Autopilot = 1 << 6;
constexpr std::uint8_t Repeated = 1 << 7;  ///< a count of further identical frames follows

/// Frame times are whole ticks of 1/600 s when the game's loop rounds them so (60, 120 and 50
/// frames a second are whole ticks); any other time is kept as its raw bits.
constexpr float TicksPerSecond = 600;
/// A control value in one byte: pedals q/254, steering (q-127)/127; this marks a raw float.
constexpr std::uint8_t RawControl = 255;
// Each channel owns one bit in the one-byte mask of changed controls, so there is room for eight
// at most.
constexpr std::size_t Channels = 5;

// Floats are compared through their bits: 0 and -0 count as different, and a NaN equals itself,
// which `==` would not give.
std::uint32_t Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float FromBits(std::uint32_t bits) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// This order fixes the channel numbers, and with them the mask bits and the order of bytes in the
// stream. ControlsOf and SteerChannel must agree with it, and reordering makes existing streams
// read wrongly.
std::array<float, Channels> ChannelsOf(const DriverControls& c) {
    return {c.throttle, c.brake, c.steer, c.handbrake, c.boost};
}

DriverControls ControlsOf(const std::array<float, Channels>& v) {
    return {v[0], v[1], v[2], v[3], v[4]};
}

constexpr std::size_t SteerChannel = 2;

// Pedal bytes 0, 127 and 254 give 0, 0.5 and 1; as steering they give -1, 0 and 1.
float ControlFromByte(std::size_t channel, std::uint8_t q) {
    return channel == SteerChannel ? (static_cast<float>(q) - 127.0f) / 127.0f
                                   : static_cast<float>(q) / 254.0f;
}

// A new field of ReplayFrame must be compared here too, or a run would swallow frames that differ
// in it.
bool SameFrame(const ReplayFrame& a, const ReplayFrame& b) {
    auto ca = ChannelsOf(a.controls), cb = ChannelsOf(b.controls);
    for (std::size_t i = 0; i < Channels; ++i) {
        if (Bits(ca[i]) != Bits(cb[i]))
            return false;
    }
    return Bits(a.seconds) == Bits(b.seconds) && Bits(a.timeScale) == Bits(b.timeScale) &&
           a.autopilot == b.autopilot && a.nitro == b.nitro && a.mine == b.mine && a.beam == b.beam;
}

class Writer {
public:
    void Byte(std::uint8_t b) { out_.push_back(static_cast<char>(b)); }
    // Seven bits to a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
    // 0x02, and anything below 128 takes one byte.
    void Varint(std::uint64_t v) {
        while (v >= 0x80) {
            Byte(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        Byte(static_cast<std::uint8_t>(v));
    }
    // Low byte first by shifting, so the stream does not depend on the machine's byte order.
    void Word(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            Byte(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void Seconds(float seconds) {
        float ticks = std::round(seconds * TicksPerSecond);
        // 1/60 s is 10 ticks, and 10/600 gives the same bits, so one byte is enough. A time that
        // does not come back exactly goes raw.
        if (ticks >= 1 && ticks < 65536 && Bits(ticks / TicksPerSecond) == Bits(seconds)) {
            Varint(static_cast<std::uint64_t>(ticks));
            return;
        }
        // A time of 0 ticks fails the test above, which leaves 0 free to announce a raw float.
        Varint(0);
        Word(Bits(seconds));
    }
    void Control(std::size_t channel, float value) {
        float scaled = channel == SteerChannel ? value * 127.0f + 127.0f : value * 254.0f;
        // The range test must come before the cast to a byte, and its limit of 254 keeps 255 free
        // for RawControl.
        if (std::isfinite(scaled) && scaled >= 0 && scaled <= 254) {
            auto q = static_cast<std::uint8_t>(std::lround(scaled));
            // Throttle 0.5 scales to 127 and comes back exactly, so it takes one byte. Steering
            // -0.5 scales to 63.5 and rounds to 64, which reads as about -0.496, so it is written
            // raw in five bytes.
            if (Bits(ControlFromByte(channel, q)) == Bits(value)) {
                Byte(q);
                return;
            }
        }
        Byte(RawControl);
        Word(Bits(value));
    }
    std::string Take() { return std::move(out_); }

private:
    std::string out_;
};

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    std::uint8_t Byte() {
        // The other reads all fetch their bytes through here, so this one test catches a stream
        // cut at any point.
        if (at_ >= bytes_.size())
            throw ReplayStreamError("the input stream ends in the middle of a record (byte " +
                                    std::to_string(at_) + ")");
        return static_cast<std::uint8_t>(bytes_[at_++]);
    }
    std::uint64_t Varint() {
        std::uint64_t v = 0;
        // Stops after ten bytes (shifts 0 to 63), as shifting a 64-bit value by 64 or more is
        // undefined.
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t b = Byte();
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80))
                return v;
        }
        throw ReplayStreamError("a number in the input stream is too long (byte " +
                                std::to_string(at_) + ")");
    }
    std::uint32_t Word() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(Byte()) << (8 * i);
        return v;
    }
    float Seconds() {
        std::uint64_t ticks = Varint();
        if (ticks == 0)
            return Finite(FromBits(Word()), "a frame time");
        // Writer::Seconds uses ticks up to 65535, about 109 s, and writes longer times raw, so a
        // larger count is damage.
        if (ticks >= 65536)
            throw ReplayStreamError("a frame time in the input stream is too long (byte " +
                                    std::to_string(at_) + ")");
        return static_cast<float>(ticks) / TicksPerSecond;
    }
    float Control(std::size_t channel) {
        std::uint8_t q = Byte();
        return q == RawControl ? Finite(FromBits(Word()), "a control")
                               : ControlFromByte(channel, q);
    }
    float Finite(float value, const char* what) {
        if (!std::isfinite(value))
            throw ReplayStreamError(std::string(what) +
                                    " in the input stream is not a number (byte " +
                                    std::to_string(at_) + ")");
        return value;
    }
    /// A count of things of at least `bytesEach` bytes: more than the stream holds is damage.
    std::uint64_t Count(std::size_t bytesEach, const char* what) {
        std::uint64_t n = Varint();
        // Dividing the bytes left cannot overflow as multiplying the count could. The 1 added
        // makes the limit a rough one: with 12 bytes left at 5 each, 4 is refused here, while 3
        // passes and then fails in Byte.
        if (n > (bytes_.size() - at_) / bytesEach + 1)
            throw ReplayStreamError(std::string("the input stream claims more ") + what +
                                    " than it holds");
        return n;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }
    std::size_t Left() const { return bytes_.size() - at_; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

}  // namespace

std::string EncodeTape(const ReplayTape& tape) {
    Writer w;
    w.Varint(tape.frames.size());
    // The first frame is written as its difference from a default frame, and DecodeTape starts
    // from the same one. Changing a default in ReplayFrame would therefore change what existing
    // streams mean.
    ReplayFrame last;
    std::size_t i = 0;
    while (i < tape.frames.size()) {
        const ReplayFrame& f = tape.frames[i];
        std::size_t run = 1;
        while (i + run < tape.frames.size() && SameFrame(tape.frames[i + run], f))
            ++run;
        auto now = ChannelsOf(f.controls), before = ChannelsOf(last.controls);
        std::uint8_t changed = 0;
        // Bit c stands for channel c: new brake and steering values give 2 + 4 = 6.
        for (std::size_t c = 0; c < Channels; ++c)
            changed |= Bits(now[c]) != Bits(before[c]) ? static_cast<std::uint8_t>(1 << c) : 0;
        std::uint8_t flags = (Bits(f.seconds) != Bits(last.seconds) ? SecondsChanged : 0) |
                             (Bits(f.timeScale) != Bits(last.timeScale) ? ScaleChanged : 0) |
                             (changed ? ControlsChanged : 0) | (f.nitro ? NitroHeld : 0) |
                             (f.mine ? MinePressed : 0) | (f.beam ? BeamPressed : 0) |
                             (f.autopilot ? Autopilot : 0) | (run > 1 ? Repeated : 0);
        // The parts that follow come in a fixed order: time, scale, control mask and values, run
        // count. A tape opening with 90 equal frames of 1/60 s, otherwise at the defaults, needs
        // three bytes for them: 0x81, 10 and 89.
        w.Byte(flags);
        if (flags & SecondsChanged)
            w.Seconds(f.seconds);
        if (flags & ScaleChanged)
            w.Word(Bits(f.timeScale));
        if (changed) {
            w.Byte(changed);
            for (std::size_t c = 0; c < Channels; ++c) {
                if (changed & (1 << c))
                    w.Control(c, now[c]);
            }
        }
        if (run > 1)
            w.Varint(run - 1);
        last = f;
        i += run;
    }
    w.Varint(tape.checks.size());
    std::uint32_t frame = 0;
    for (const ReplayCheck& check : tape.checks) {
        // Checks at frames 60, 120 and 181 are written as 60, 60 and 61. They must be in order of
        // frame, as an earlier one would wrap round to a huge difference.
        w.Varint(check.frame - frame);
        w.Word(check.hash);
        frame = check.frame;
    }
    w.Varint(tape.events.size());
    frame = 0;
    for (const ReplayEvent& event : tape.events) {
        // Several events before the same frame are fine: the later ones have a difference of 0.
        w.Varint(event.frame - frame);
        w.Varint(event.what.size());
        for (char c : event.what)
            w.Byte(static_cast<std::uint8_t>(c));
        frame = event.frame;
    }
    return w.Take();
}

ReplayTape DecodeTape(std::string_view bytes) {
    Reader r(bytes);
    ReplayTape tape;
    std::uint64_t frames = r.Varint();
    // A run may hold many frames in a few bytes: a damaged count must not fill the memory.
    constexpr std::uint64_t MostFrames = 2'000'000;  // nine hours at 60 frames a second
    if (frames > MostFrames)
        throw ReplayStreamError("the input stream claims " + std::to_string(frames) + " frames");
    ReplayFrame last;
    while (tape.frames.size() < frames) {
        std::uint8_t flags = r.Byte();
        // Starting from the frame before keeps whatever the flags do not mark as changed.
        ReplayFrame f = last;
        if (flags & SecondsChanged)
            f.seconds = r.Seconds();
        if (flags & ScaleChanged)
            f.timeScale = r.Finite(FromBits(r.Word()), "a time scale");
        if (flags & ControlsChanged) {
            std::uint8_t changed = r.Byte();
            // With five channels a valid mask lies between 1 and 31; the encoder leaves the mask
            // out when no control changed.
            if (changed == 0 || changed >= (1 << Channels))
                throw ReplayStreamError("a frame in the input stream changes controls it has not");
            auto values = ChannelsOf(f.controls);
            for (std::size_t c = 0; c < Channels; ++c) {
                if (changed & (1 << c))
                    values[c] = r.Control(c);
            }
            f.controls = ControlsOf(values);
        }
        f.nitro = flags & NitroHeld;
        f.mine = flags & MinePressed;
        f.beam = flags & BeamPressed;
        f.autopilot = flags & Autopilot;
        std::uint64_t run = 1 + ((flags & Repeated) ? r.Varint() : 0);
        // Tested before the insert, so a damaged run cannot grow the tape past the claimed count.
        if (run > frames - tape.frames.size())
            throw ReplayStreamError("the input stream holds more frames than it claims");
        tape.frames.insert(tape.frames.end(), run, f);
        last = f;
    }
    // A check takes at least five bytes: one for its frame difference and four for its hash.
    std::uint64_t checks = r.Count(5, "checks");
    std::uint64_t frame = 0;
    for (std::uint64_t i = 0; i < checks; ++i) {
        frame += r.Varint();
        // Summed in 64 bits and tested before the cast; an index that passes is below two million
        // and fits in 32 bits.
        if (frame >= tape.frames.size())
            throw ReplayStreamError("a check in the input stream is past its last frame");
        tape.checks.push_back({static_cast<std::uint32_t>(frame), r.Word()});
    }
    // The smallest event is two bytes: a frame difference and the length of an empty text.
    std::uint64_t events = r.Count(2, "events");
    frame = 0;
    for (std::uint64_t i = 0; i < events; ++i) {
        frame += r.Varint();
        if (frame >= tape.frames.size())
            throw ReplayStreamError("an event in the input stream is past its last frame");
        std::uint64_t length = r.Count(1, "text");
        std::string what;
        for (std::uint64_t c = 0; c < length; ++c)
            what.push_back(static_cast<char>(r.Byte()));
        tape.events.push_back({static_cast<std::uint32_t>(frame), std::move(what)});
    }
    // Bytes left over show that something was misread even though each value passed its own test.
    if (!r.AtEnd())
        throw ReplayStreamError("the input stream has " + std::to_string(r.Left()) +
                                " bytes after its end");
    return tape;
}

}  // namespace crumple::platform
