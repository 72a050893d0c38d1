/*
 * Drives the test car template through the full physics to hold its handling within limits:
 * acceleration and top speed, head-on crashes, and a long push into a wall. Inputs or velocities
 * are set once the car has settled, then frames run one at a time so that the roll is checked
 * throughout and not merely at the end.
 */
#include <algorithm>

#include "VehicleFixture.h"

namespace crumple::testing {
namespace {

using platform::Quat;
using platform::Vec3;
using platform::VehicleController;

/// The handling the game is tuned for, on the test car template.
class TestCarTest : public VehicleFixture {
protected:
    /// A straight road of floor tiles ahead of the fixture's floor.
    void MakeRoad() {
        for (int k = 1; k <= 4; ++k) {
            auto& tile = Scene().CreateObject("Road");
            tile.SetActive(false);
            // The floor ends at z = 200 and a tile is 200 long, so centres at 300, 500, 700 and
            // 900 carry the road on without a gap to z = 1000.
            tile.GetTransform().localPosition = {0, -1, 100.0f + 200.0f * static_cast<float>(k)};
            tile.AddComponent<platform::BoxCollider>().size = {40, 2, 200};
            tile.SetActive(true);
        }
    }

    // Folds the 0 to 360 angle into a lean of 0 to 180 to either side: 350 becomes 10.
    static float Roll(const VehicleController& car) {
        float roll = car.GetTransform().EulerAngles().z;
        return roll > 180 ? 360 - roll : roll;
    }
};

TEST_F(TestCarTest, ReachesArcadeTopSpeedOnFlatGround) {
    MakeRoad();
    VehicleController& car = Car({0, 0.5f, -150});
    Settle();
    car.gasInput = 1;
    double start = app.app.Time().Time();
    double toHundred = -1;
    float top = 0;
    // At the 130 km/h upper limit, 25 s cover about 900 m, which from z = -150 still ends on the
    // road.
    while (app.app.Time().Time() - start < 25) {
        app.Frames(1);
        // Keeps the first crossing of 100 km/h. If it is never reached, the -1 stays and fails the
        // lower bound below.
        if (toHundred < 0 && car.speed >= 100)
            toHundred = app.app.Time().Time() - start;
        top = std::max(top, car.speed);
        ASSERT_LT(Roll(car), 5);
    }
    EXPECT_GT(toHundred, 5);
    EXPECT_LT(toHundred, 10);
    EXPECT_GE(top, 100);
    EXPECT_LE(top, 130);
}

TEST_F(TestCarTest, HeadOnHitsStopBothCarsWithoutPassingThroughOrFlipping) {
    for (float closing : {20.0f, 40.0f, 60.0f}) {
        VehicleController& a = Car({0, 0.5f, -20});
        // The 0.3 m sideways offset keeps the hit from being perfectly symmetrical.
        VehicleController& b = Car({0.3f, 0.5f, 20}, Quat::Euler(0, 180, 0));
        Settle(0.5);
        // Closing speed is in m/s and split evenly: 60 means 30 m/s, or 108 km/h, for each car.
        a.rigid->SetVelocity({0, 0, closing / 2});
        b.rigid->SetVelocity({0, 0, -closing / 2});
        for (int i = 0; i < 120; ++i) {
            app.Frames(1);
            ASSERT_LT(Roll(a), 60) << closing;
            ASSERT_LT(Roll(b), 60) << closing;
        }
        // Car a started on the lower z side and must still be there, or the two have passed
        // through each other.
        EXPECT_LT(a.GetTransform().Position().z, b.GetTransform().Position().z) << closing;
        EXPECT_LT(a.speed, 10) << closing;
        EXPECT_LT(b.speed, 10) << closing;
        // Clears the floor, since the next speed spawns its cars at the same places.
        Scene().DestroyImmediate(a.Object());
        Scene().DestroyImmediate(b.Object());
    }
}

TEST_F(TestCarTest, StaysOnItsWheelsDrivingIntoAWall) {
    auto& wall = Scene().CreateObject("Wall");
    wall.SetActive(false);
    wall.GetTransform().localPosition = {0, 1.5f, 60};
    wall.AddComponent<platform::BoxCollider>().size = {50, 3, 1};
    wall.SetActive(true);
    // Turned 20 degrees, the car meets the wall at a slant near x = 22, inside the wall's half
    // width of 25.
    VehicleController& car = Car({0, 0.5f, 0}, Quat::Euler(0, 20, 0));
    Settle(0.5);
    car.gasInput = 1;
    // Eight seconds of full throttle, so the car goes on pushing after the impact, when it could
    // climb or tip.
    for (int i = 0; i < 60 * 8; ++i) {
        app.Frames(1);
        ASSERT_LT(Roll(car), 30);
    }
    EXPECT_LT(car.GetTransform().Position().z, 60);
}

}  // namespace
}  // namespace crumple::testing
