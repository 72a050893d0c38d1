/*
 * Round-trips tapes through EncodeTape and DecodeTape and checks three promises: nothing in a
 * frame changes by even one bit, the bytes stay few, and a damaged stream is refused with a
 * telling message. Tapes are built by hand in memory, so no game or file is involved. The two
 * helpers at the top do the exact comparison of frames. Checks and events refer to frames by
 * index, which ties them to the order in which the frames were pushed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "platform/app/replay/ReplayTape.h"

namespace crumple::platform {
namespace {

// Compares floats by their bits because == would take -0.0f for 0.0f and would call a NaN
// different from itself. memcpy reads the representation without breaking the aliasing rules.
std::uint32_t Bits(float v) {
    std::uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// The size check is an ASSERT because the loop indexes b by a's length. It leaves only this
// helper, so the calling test goes on to its own checks after a mismatch.
void ExpectSameFrames(const ReplayTape& a, const ReplayTape& b) {
    ASSERT_EQ(a.frames.size(), b.frames.size());
    for (std::size_t i = 0; i < a.frames.size(); ++i) {
        const ReplayFrame &x = a.frames[i], &y = b.frames[i];
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(Bits(x.seconds), Bits(y.seconds));
        EXPECT_EQ(Bits(x.timeScale), Bits(y.timeScale));
        for (auto [p, q] : {std::pair{x.controls.throttle, y.controls.throttle},
                            {x.controls.brake, y.controls.brake},
                            {x.controls.steer, y.controls.steer},
                            {x.controls.handbrake, y.controls.handbrake},
                            {x.controls.boost, y.controls.boost}})
            EXPECT_EQ(Bits(p), Bits(q));
        EXPECT_EQ(x.autopilot, y.autopilot);
        EXPECT_EQ(x.nitro, y.nitro);
        EXPECT_EQ(x.mine, y.mine);
        EXPECT_EQ(x.beam, y.beam);
    }
}

TEST(ReplayTapeTest, EveryValueComesBackBitForBit) {
    ReplayTape tape;
    auto frame = [](float seconds, DriverControls c) {
        ReplayFrame f;
        f.seconds = seconds;
        f.controls = c;
        return f;
    };
    // On the tick grid and off it, keyboard values and analog ones, a negative zero.
    tape.frames.push_back(frame(1.0f / 60, {1, 0, -1, 0, 0}));
    tape.frames.push_back(frame(0.0123f, {0.3333f, 1, 0.5f, 1, 1}));
    tape.frames.push_back(frame(1.0f / 3, {0, 0, -0.0f, 0, 0}));
    tape.frames.push_back(frame(0, {1, 0, 126.0f / 127, 0, 0}));
    ReplayFrame paused = frame(0.02f, {});
    paused.timeScale = 0;
    paused.nitro = paused.mine = paused.beam = paused.autopilot = true;
    // Frames 0 to 3 come first, so the 5000 copies take indices 4 to 5003 and the frame pushed
    // next is 5004. The checks and events below use those edges: 5003 is the last frame of the run
    // and 5004 the last of the tape.
    tape.frames.insert(tape.frames.end(), 5000, paused);
    tape.frames.push_back(frame(1.0f / 50, {}));
    tape.checks = {{0, 7}, {3, 0xffffffffu}, {5003, 12345}};
    tape.events = {{0, "down Canvas/Hud/Mine/Use"},
                   {0, "click Canvas/Hud/Mine/Use"},
                   {5004, "wreck opponents 2"}};
    std::string bytes = EncodeTape(tape);
    ReplayTape back = DecodeTape(bytes);
    ExpectSameFrames(tape, back);
    ASSERT_EQ(back.checks.size(), 3u);
    EXPECT_EQ(back.checks[2].frame, 5003u);
    EXPECT_EQ(back.checks[1].hash, 0xffffffffu);
    ASSERT_EQ(back.events.size(), 3u);
    EXPECT_EQ(back.events[2].what, "wreck opponents 2");
    EXPECT_EQ(back.events[2].frame, 5004u);
    // The 5000 identical frames are one run of a few bytes.
    EXPECT_LT(bytes.size(), 200u);
}

TEST(ReplayTapeTest, AMinuteOfKeyboardDrivingTakesAFewKilobytes) {
    ReplayTape tape;
    for (int i = 0; i < 3600; ++i) {
        ReplayFrame f;
        // One frame in seven lasts 11/600 s instead of 10/600 s, which breaks the tape into a
        // little over a thousand stretches of equal frames. The limit of 4000 bytes then leaves
        // under four bytes for a stretch.
        f.seconds = (i % 7 == 0 ? 11.0f : 10.0f) / 600;  // 60 Hz with the odd late frame
        f.controls.throttle = (i / 90) % 4 != 3 ? 1.0f : 0.0f;
        f.controls.steer = (i / 40) % 3 == 0 ? -1.0f : (i / 40) % 3 == 1 ? 0.0f : 1.0f;
        tape.frames.push_back(f);
    }
    EXPECT_LT(EncodeTape(tape).size(), 4000u) << EncodeTape(tape).size();
}

TEST(ReplayTapeTest, ADamagedStreamIsRefusedWithItsReason) {
    ReplayTape tape;
    tape.frames.resize(3);
    tape.frames[1].controls.steer = 0.25f;
    tape.checks = {{2, 9}};
    const std::string good = EncodeTape(tape);
    struct Case {
        std::string bytes;
        std::string reason;
    };
    // Streams that contain zero bytes are given with their length, since a std::string made from
    // the literal alone would stop at the first zero.
    const Case cases[] = {
        {good.substr(0, good.size() - 2), "ends in the middle"},
        {good + "x", "after its end"},
        {"\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01", "too long"},
        {"\x80\x80\x80\x01", "claims"},
        {std::string("\x01\x80\x02", 3), "more frames than it claims"},
        {std::string("\x01\x04\x00", 3), "controls it has not"},
        {std::string("\x01\x01\x00\x00\x00\xc0\x7f", 7), "not a number"},
        {std::string("\x01\x00\x01\x05\x00\x00\x00\x00\x00", 9), "past its last frame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        try {
            DecodeTape(c.bytes);
            ADD_FAILURE() << "decoded";
        } catch (const ReplayStreamError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace crumple::platform
