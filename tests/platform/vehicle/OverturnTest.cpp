/*
 * Exercises the overturn check as a plain function: one frame's inputs go in, a verdict comes out,
 * and the tilted time is gathered in a float that the caller owns and passes back on the next
 * frame. The tests cover the angle limits, the conditions that skip the check, and the total that
 * triggers a reset.
 */
#include <gtest/gtest.h>

#include "platform/vehicle/Overturn.h"

namespace crumple::testing {
namespace {

using platform::CheckOverturn;
using platform::OverturnInputs;
using platform::OverturnVerdict;

// One 60 Hz frame of a car for which the check runs; the fields not set here keep defaults that
// meet its conditions.
OverturnInputs Tilted(float roll = 180) {
    OverturnInputs in;
    in.rollDegrees = roll;
    in.seconds = 1.0f / 60;
    return in;
}

TEST(OverturnTest, TiltIsStrictlyBetweenSixtyAndThreeHundredDegrees) {
    struct Case {
        float roll;
        bool tilted;
    };
    for (Case c :
         {Case{0, false}, Case{59, false}, Case{60, false}, Case{60.5f, true}, Case{90, true},
          Case{180, true}, Case{299.5f, true}, Case{300, false}, Case{359, false}}) {
        float gathered = 0;
        OverturnVerdict v = CheckOverturn(Tilted(c.roll), gathered);
        EXPECT_TRUE(v.checked) << c.roll;
        EXPECT_EQ(v.tilted, c.tilted) << c.roll;
        // Time is gathered on a tilted frame and on no other, so a single call from zero is enough
        // to show it.
        EXPECT_EQ(gathered > 0, c.tilted) << c.roll;
    }
}

TEST(OverturnTest, EachUnmetConditionSkipsTheCheckAndKeepsTheGatheredTime) {
    struct Case {
        const char* name;
        // A plain function pointer suffices because the lambdas below capture nothing.
        void (*change)(OverturnInputs&);
    };
    const Case cases[] = {
        {"moving", [](OverturnInputs& in) { in.speed = 5; }},
        {"kinematic", [](OverturnInputs& in) { in.kinematic = true; }},
        {"out of play", [](OverturnInputs& in) { in.canControl = false; }},
        {"engine off", [](OverturnInputs& in) { in.engineRunning = false; }},
        {"reset off", [](OverturnInputs& in) { in.automaticReset = false; }},
    };
    for (const Case& c : cases) {
        OverturnInputs in = Tilted();
        c.change(in);
        // Starts at 2 instead of 0, so that clearing the time would show up as well as adding to
        // it.
        float gathered = 2;
        OverturnVerdict v = CheckOverturn(in, gathered);
        EXPECT_FALSE(v.checked) << c.name;
        EXPECT_FALSE(v.reset) << c.name;
        EXPECT_EQ(gathered, 2) << c.name;
    }
}

TEST(OverturnTest, ResetsAfterThreeSecondsOfTiltGatheredAcrossUprightSpells) {
    float gathered = 0;
    int frames = 0;
    // 1.5 s on the roof, a while upright, then the rest on the side.
    for (; frames < 90; ++frames)
        ASSERT_FALSE(CheckOverturn(Tilted(180), gathered).reset);
    // Two seconds upright add nothing but don't clear the 1.5 s already gathered; if they did, the
    // count below would come to 210 frames.
    for (int i = 0; i < 120; ++i)
        ASSERT_FALSE(CheckOverturn(Tilted(0), gathered).reset);
    OverturnVerdict v;
    // Frames counts tilted frames alone: 90 on the roof and 90 here. The limit of 1000 ends the
    // loop if a reset never comes.
    do {
        v = CheckOverturn(Tilted(90), gathered);
        ++frames;
    } while (!v.reset && frames < 1000);
    EXPECT_EQ(frames, 180);  // exactly 3 s of 60 Hz frames, despite rounding
    EXPECT_TRUE(v.tilted);
    // The reset clears the caller's total, so the next one needs a full three seconds again.
    EXPECT_EQ(gathered, 0);
}

}  // namespace
}  // namespace crumple::testing
