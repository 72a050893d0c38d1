/*
 * Checks the automatic gearbox by feeding it engine speeds by hand, then the whole drivetrain by
 * feeding it requests built from a road speed. Both are stepped with a fixed time and keep state
 * between calls, so the order of the updates in a test matters: a gear change begun by one update
 * is finished by later ones. The drivetrain answers with a signed wheel force, the gear and
 * whether a change is under way, and the acceleration test feeds that force back into the next
 * speed.
 */
#include <gtest/gtest.h>

#include "platform/vehicle/AutomaticGearbox.h"
#include "platform/vehicle/Drivetrain.h"

namespace crumple::testing {
namespace {

using platform::AutomaticGearbox;
using platform::DriveOutput;
using platform::DriveRequest;
using platform::Drivetrain;
using platform::GearboxTuning;

// Seconds per update. It doesn't divide the 0.25 s shift time evenly, which is why a change ends
// on the first step past that time, at 0.26 s.
constexpr float Step = 0.02f;

TEST(AutomaticGearboxTest, ShiftsUpUnderThrottleOnlyAfterTheShiftTime) {
    AutomaticGearbox box(GearboxTuning{{3.0f, 2.0f, 1.0f}, 3.0f, 5000, 2000, 0.25f});
    // One rpm short of the 5000 upshift point, so that together with the next update the threshold
    // is pinned as inclusive.
    box.Update(4999, true, Step);
    EXPECT_EQ(box.Gear(), 1);
    EXPECT_FALSE(box.ChangingGear());

    box.Update(5000, true, Step);
    EXPECT_TRUE(box.ChangingGear());
    // 0.25 s at 0.02 s per step: still changing after 12 more steps, done at the 13th.
    for (int i = 0; i < 12; ++i) {
        // 5200 stays past the upshift point during the change, and must neither restart the timer
        // nor skip a gear.
        box.Update(5200, true, Step);
        ASSERT_TRUE(box.ChangingGear()) << "step " << i;
        EXPECT_EQ(box.Gear(), 1);
    }
    // 3500 lies between the 2000 and 5000 shift points, so finishing this change gives no cause to
    // begin another.
    box.Update(3500, true, Step);
    EXPECT_FALSE(box.ChangingGear());
    EXPECT_EQ(box.Gear(), 2);
    EXPECT_FLOAT_EQ(box.Ratio(), 2.0f);
}

TEST(AutomaticGearboxTest, NeverShiftsUpOffThrottleOrPastTopAndShiftsDownWhenSlow) {
    AutomaticGearbox box(GearboxTuning{{3.0f, 2.0f}, 3.0f, 5000, 2000, 0});
    box.Update(6000, false, Step);
    EXPECT_EQ(box.Gear(), 1);
    box.Update(6000, true, Step);
    EXPECT_EQ(box.Gear(), 2);  // an instant change with no shift time
    box.Update(7000, true, Step);
    EXPECT_EQ(box.Gear(), 2);  // top gear
    // Slowing down needs no throttle to shift. 1900 rpm at ratio 2 would be 2850 at ratio 3, well
    // under the 5000 upshift point, so first gear is allowed.
    box.Update(1900, false, Step);
    EXPECT_EQ(box.Gear(), 1);
    box.Reset();
    EXPECT_EQ(box.Gear(), 1);
    EXPECT_FALSE(box.ChangingGear());
}

TEST(AutomaticGearboxTest, DoesNotShiftDownIntoAGearThatWouldShiftStraightBackUp) {
    // Ratios so far apart that the lower gear would be past the upshift point.
    AutomaticGearbox box(GearboxTuning{{4.0f, 1.0f}, 3.0f, 5000, 2000, 0});
    box.Update(5000, true, Step);
    ASSERT_EQ(box.Gear(), 2);
    box.Update(1500, false, Step);  // 1500 rpm in second is 6000 in first
    EXPECT_EQ(box.Gear(), 2);
    box.Update(1000, false, Step);  // 4000 in first: fine
    EXPECT_EQ(box.Gear(), 1);
}

class DrivetrainTest : public ::testing::Test {
protected:
    // A full-throttle request at a speed in m/s. Fuel and the engine flag keep their defaults,
    // which let the engine drive; tests that need them otherwise overwrite them afterwards.
    DriveRequest Full(float speed, int direction = 1) {
        DriveRequest r;
        r.throttle = 1;
        r.direction = direction;
        r.forwardSpeed = speed;
        r.engineTorque = 200;
        return r;
    }
    Drivetrain train;
};

TEST_F(DrivetrainTest, DriveFollowsTheEngineTorqueLive) {
    DriveOutput normal = train.Step(Full(5), Step);
    DriveRequest boosted = Full(5);
    boosted.engineTorque = 400;
    DriveOutput doubled = train.Step(boosted, Step);
    EXPECT_GT(normal.wheelForce, 0);
    // The second step comes 0.02 s after the first at the same road speed, so torque is the one
    // input that differs and the force must scale with it, within 1%.
    EXPECT_NEAR(doubled.wheelForce, 2 * normal.wheelForce, 1e-2f * normal.wheelForce);
}

TEST_F(DrivetrainTest, NoDriveWithoutThrottleFuelOrEngine) {
    struct Case {
        const char* name;
        float throttle;
        float fuel;
        bool running;
    };
    // Every row takes away one condition and keeps the other two, so a zero force can be put down
    // to that condition alone.
    for (const Case& c : {Case{"no throttle", 0, 1, true}, Case{"no fuel", 1, 0, true},
                          Case{"engine off", 1, 1, false}}) {
        DriveRequest r = Full(5);
        r.throttle = c.throttle;
        r.fuel = c.fuel;
        r.engineRunning = c.running;
        EXPECT_EQ(train.Step(r, Step).wheelForce, 0) << c.name;
    }
}

TEST_F(DrivetrainTest, ReverseDrivesBackwardAndBothDirectionsAreGoverned) {
    DriveOutput back = train.Step(Full(-2, -1), Step);
    EXPECT_LT(back.wheelForce, 0);
    EXPECT_EQ(back.gear, -1);
    // Top speeds are tuned in km/h while requests carry m/s, hence the division by 3.6.
    float reverseTop = train.Tuning().reverseTopSpeed / 3.6f;
    EXPECT_EQ(train.Step(Full(-reverseTop, -1), Step).wheelForce, 0);

    // One tall gear keeps the engine below its limiter, so only the governor acts.
    platform::DrivetrainTuning tall;
    tall.gearbox.ratios = {1.0f};
    tall.finalDrive = 3;
    Drivetrain governed(tall);
    float top = tall.topSpeed / 3.6f;
    float belowFade = governed.Step(Full(0.8f * top), Step).wheelForce;
    // The force has to fade on the way to the top speed instead of dropping in one go. The 30% to
    // 70% band is wide because engine speed, and with it the torque factor, also differs between
    // the two samples.
    float inFade = governed.Step(Full(0.925f * top), Step).wheelForce;
    EXPECT_GT(belowFade, 0);
    EXPECT_GT(inFade, 0.3f * belowFade);
    EXPECT_LT(inFade, 0.7f * belowFade);
    EXPECT_EQ(governed.Step(Full(top), Step).wheelForce, 0);
}

TEST_F(DrivetrainTest, AcceleratingRunsUpThroughTheGearsWithTheDriveCutDuringEachChange) {
    // A toy car: speed grows with the drive force, as a 1400 kg car would.
    float v = 0;
    int shifts = 0;
    bool wasChanging = false;
    // At most 1500 steps, which is 30 s of driving, or until 30 m/s (108 km/h), so a car that
    // can't get there ends the loop and fails below.
    for (int i = 0; i < 30 * 50 && v < 30; ++i) {
        DriveOutput out = train.Step(Full(v), Step);
        if (out.changingGear) {
            EXPECT_EQ(out.wheelForce, 0);
            // Counts the step on which a change begins; a change lasting several steps counts
            // once.
            if (!wasChanging)
                ++shifts;
        }
        wasChanging = out.changingGear;
        v += out.wheelForce / 1400 * Step;
    }
    EXPECT_GE(v, 30);
    EXPECT_GE(train.Gearbox().Gear(), 3);
    // Starting in first, one change per gear gained means the box never hunted: a downshift would
    // add to the count while lowering the gear. It also relies on the loop not ending in the
    // middle of a change, when the gear is still the old one.
    EXPECT_EQ(shifts, train.Gearbox().Gear() - 1);
}

TEST_F(DrivetrainTest, TorqueCurvePeaksBetweenIdleAndRedlineAndTheLimiterCuts) {
    const auto& t = train.Tuning();
    EXPECT_FLOAT_EQ(train.TorqueFactor(t.peakTorqueRpm), 1.0f);
    EXPECT_LT(train.TorqueFactor(t.idleRpm), 1.0f);
    EXPECT_LT(train.TorqueFactor(t.redlineRpm), 1.0f);
    // The redline itself still gives torque; one rpm more and the limiter cuts it to zero.
    EXPECT_GT(train.TorqueFactor(t.redlineRpm), 0.0f);
    EXPECT_EQ(train.TorqueFactor(t.redlineRpm + 1), 0.0f);
    // At a standstill the wheels would turn the engine at 0 rpm, so the result is held up at idle.
    EXPECT_FLOAT_EQ(train.RpmAt(0, 3), t.idleRpm);
}

}  // namespace
}  // namespace crumple::testing
