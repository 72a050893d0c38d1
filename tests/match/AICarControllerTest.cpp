/*
 * Tests the driving rules of the AI car as plain functions of speed, steering and time, with no
 * scene or car behind them. Throttle and Brake give the pedal values, FedGas limits what reaches
 * the car, and StuckCheck keeps its timer and direction in the caller's variables, so it has to be
 * called step after step.
 */
#include <gtest/gtest.h>

#include "match/AICarController.h"

namespace crumple::match {
namespace {

TEST(AICarControllerRulesTest, ThrottleAndBrakeFollowSpeedAndCurves) {
    struct Case {
        bool shifting;
        float speed, navInput;
        float gas, brakeForSteer;
    };
    // At 10 km/h and above the values fit a throttle of 1 - 0.1 × |steering|, and from 25 km/h a
    // brake of 0.25 × |steering|. Steering of -0.5 gives 0.95 and 0.125, so the side does not
    // matter.
    const Case cases[] = {
        {true, 5, 0, 0, 0},          // no throttle while a gear change is under way
        {false, 9.9f, 1, 1, 0},      // full throttle below 10 km/h
        {false, 10, 1, 0.9f, 0},     // exactly 10 takes the curve formula
        {false, 50, 0, 1, 0},        // straight ahead at speed
        {false, 24.9f, 1, 0.9f, 0},  // no brake below 25 km/h
        {false, 25, 1, 0.9f, 0.25f}, {false, 80, -0.5f, 0.95f, 0.125f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(AICarController::Throttle(c.shifting, c.speed, c.navInput), c.gas)
            << c.speed;
        EXPECT_FLOAT_EQ(AICarController::Brake(c.speed, c.navInput), c.brakeForSteer) << c.speed;
    }
}

TEST(AICarControllerRulesTest, FedThrottleIsZeroInReverseAndFadesNearTheLimit) {
    EXPECT_FLOAT_EQ(AICarController::FedGas(-1, 1, false, 0, 100), 0);
    // With the third argument false the limit is not applied: 150 against 100 still passes 0.8
    // through. With it true, the throttle falls evenly from full at 90 to none at 100, so 95 gives
    // half.
    EXPECT_FLOAT_EQ(AICarController::FedGas(1, 0.8f, false, 150, 100), 0.8f);
    EXPECT_FLOAT_EQ(AICarController::FedGas(1, 1, true, 90, 100), 1);
    EXPECT_NEAR(AICarController::FedGas(1, 1, true, 95, 100), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(AICarController::FedGas(1, 1, true, 100, 100), 0);
    EXPECT_FLOAT_EQ(AICarController::FedGas(1, 1, true, 130, 100), 0);
}

TEST(AICarControllerRulesTest, AStuckCarBacksOutAfterTwoSecondsAndDrivesOnAfterFour) {
    float resetTime = 0;
    int direction = 1;
    const float step = 0.02f;
    int steps = 0;
    // The step cap ends the loop if the direction never flips.
    while (direction == 1 && steps < 1000) {
        AICarController::StuckCheck(resetTime, direction, 0, 0, step);
        ++steps;
    }
    // About 100 steps of 0.02 s. The tolerance of one and a half steps absorbs the rounding that
    // builds up in the float timer.
    EXPECT_NEAR(steps * step, 2.0f, step * 1.5f);
    // Reversing faster than 5 km/h holds the timer.
    float held = resetTime;
    AICarController::StuckCheck(resetTime, direction, 10, -3, step);
    EXPECT_EQ(resetTime, held);
    EXPECT_EQ(direction, -1);
    // The timer is not cleared when the reversal starts. It runs on from 2 to 4 seconds, and only
    // then goes back to 0.
    while (direction == -1 && steps < 1000) {
        AICarController::StuckCheck(resetTime, direction, 0, -0.5f, step);
        ++steps;
    }
    EXPECT_NEAR(steps * step, 4.0f, step * 1.5f);
    EXPECT_EQ(resetTime, 0);

    // Exactly 2 reverses; exactly 25 km/h ends a reversal.
    resetTime = 1.98f;
    direction = 1;
    AICarController::StuckCheck(resetTime, direction, 0, 0, 0.02f);
    EXPECT_EQ(direction, -1);
    AICarController::StuckCheck(resetTime, direction, 25, -7, 0.02f);
    EXPECT_EQ(direction, 1);
    EXPECT_EQ(resetTime, 0);
}

}  // namespace
}  // namespace crumple::match
