/*
 * Drives TouchInput with finger and wheel reports and checks the list of touches that a frame
 * sees. Reports between two BeginFrame calls are gathered, and BeginFrame publishes them as one
 * phase, position and delta per touch. An ended touch stays listed for one frame and is dropped by
 * the next BeginFrame. Wheel turns take the same road as a pair of made-up fingers.
 */
#include <gtest/gtest.h>

#include "platform/input/TouchInput.h"

namespace crumple::testing {
namespace {

using platform::Touch;
using platform::TouchInput;
using platform::TouchPhase;
using platform::Vec2;

// The fatal assertion leaves this helper before an index out of range is used, but it does not
// stop the calling test, which goes on to its next line.
void ExpectTouch(const TouchInput& input, int index, int id, TouchPhase phase, Vec2 at,
                 Vec2 delta) {
    ASSERT_LT(index, input.TouchCount());
    const Touch& t = input.GetTouch(index);
    EXPECT_EQ(t.fingerId, id);
    EXPECT_EQ(t.phase, phase);
    EXPECT_EQ(t.position, at);
    EXPECT_EQ(t.deltaPosition, delta);
}

TEST(TouchInputTest, ADragGoesThroughBeganMovedStationaryEndedAndIsGone) {
    TouchInput input;
    input.FingerDown(4, {100, 100});
    input.BeginFrame();
    ExpectTouch(input, 0, 4, TouchPhase::Began, {100, 100}, {0, 0});

    input.FingerMove(4, {110, 100});
    input.FingerMove(4, {130, 90});  // several moves in one frame add up
    input.BeginFrame();
    // The delta spans the whole frame: from (100, 100) to (130, 90) is (30, -10), not just the
    // last move's (20, -10).
    ExpectTouch(input, 0, 4, TouchPhase::Moved, {130, 90}, {30, -10});

    input.BeginFrame();
    ExpectTouch(input, 0, 4, TouchPhase::Stationary, {130, 90}, {0, 0});

    input.FingerMove(4, {130, 90});  // a move report that goes nowhere still counts as moved
    input.BeginFrame();
    ExpectTouch(input, 0, 4, TouchPhase::Moved, {130, 90}, {0, 0});

    // The finger lifts 10 px from its last reported place, and that last stretch must still arrive
    // as a delta along with the Ended phase.
    input.FingerUp(4, {140, 90});
    input.BeginFrame();
    ExpectTouch(input, 0, 4, TouchPhase::Ended, {140, 90}, {10, 0});

    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST(TouchInputTest, AQuickTapBetweenFramesShowsItsBeginningAndThenItsEnd) {
    TouchInput input;
    input.FingerDown(1, {50, 60});
    // Both reports fall before one BeginFrame. The end is held back for a frame, otherwise code
    // that looks for Began would miss the tap.
    input.FingerUp(1, {50, 60});
    input.BeginFrame();
    ExpectTouch(input, 0, 1, TouchPhase::Began, {50, 60}, {0, 0});
    input.BeginFrame();
    ExpectTouch(input, 0, 1, TouchPhase::Ended, {50, 60}, {0, 0});
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST(TouchInputTest, FingersAreSeparateAndACancelEndsOnlyItsOwn) {
    TouchInput input;
    input.FingerDown(1, {10, 10});
    input.FingerDown(2, {500, 10});
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 2);

    input.FingerMove(2, {520, 10});
    input.FingerCancel(1);
    input.BeginFrame();
    ExpectTouch(input, 0, 1, TouchPhase::Canceled, {10, 10}, {0, 0});
    ExpectTouch(input, 1, 2, TouchPhase::Moved, {520, 10}, {20, 0});

    // Events for a finger that is not down are ignored; a lost "up" ends the old touch.
    input.FingerMove(7, {1, 1});
    input.FingerUp(7, {1, 1});
    // Finger 2 lands again without having lifted. For one frame the list holds two touches with
    // the same id, the old one ending where it last was and the new one beginning, so an id alone
    // does not identify a touch here.
    input.FingerDown(2, {600, 600});
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 2);
    ExpectTouch(input, 0, 2, TouchPhase::Ended, {520, 10}, {0, 0});
    ExpectTouch(input, 1, 2, TouchPhase::Began, {600, 600}, {0, 0});

    input.CancelAll();
    input.BeginFrame();
    // The touch that ended a frame ago has left the list, so the newer one has moved up to index
    // 0.
    ExpectTouch(input, 0, 2, TouchPhase::Canceled, {600, 600}, {0, 0});
}

}  // namespace
}  // namespace crumple::testing

namespace crumple::testing {
namespace {

TEST(TouchInputTest, AWheelTurnIsATwoFingerPinchThatLandsMovesAndLifts) {
    TouchInput input;
    constexpr int A = TouchInput::WheelFingerId, B = TouchInput::WheelFingerId - 1;
    input.Wheel({640, 360}, 1);
    input.Wheel({640, 360}, 0.5f);  // turns before the fingers are seen add up
    input.BeginFrame();
    // The fingers land 200 px either side of the pointer: 640 - 200 = 440 and 640 + 200 = 840.
    // They move a frame later, so Began has no delta.
    ExpectTouch(input, 0, A, TouchPhase::Began, {440, 360}, {0, 0});
    ExpectTouch(input, 1, B, TouchPhase::Began, {840, 360}, {0, 0});
    input.BeginFrame();
    // The two turns sum to 1.5 and shift each finger by 30 px, which is 20 px per unit of turn.
    ExpectTouch(input, 0, A, TouchPhase::Moved, {470, 360}, {30, 0});  // closer by 60 px
    ExpectTouch(input, 1, B, TouchPhase::Moved, {810, 360}, {-30, 0});
    input.BeginFrame();
    ExpectTouch(input, 0, A, TouchPhase::Ended, {470, 360}, {0, 0});
    ExpectTouch(input, 1, B, TouchPhase::Ended, {810, 360}, {0, 0});
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);

    input.Wheel({100, 100}, -1);  // the other way spreads them
    input.BeginFrame();
    input.BeginFrame();
    // The left finger starts at 100 - 200 = -100 and moves out by 20 to -120. Positions left of
    // the window are kept as they are, not clamped.
    ExpectTouch(input, 0, A, TouchPhase::Moved, {-120, 100}, {-20, 0});
    ExpectTouch(input, 1, B, TouchPhase::Moved, {320, 100}, {20, 0});
}

}  // namespace
}  // namespace crumple::testing
