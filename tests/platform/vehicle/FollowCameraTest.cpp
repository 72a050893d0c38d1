#include <cmath>

#include "VehicleFixture.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/FollowCamera.h"

namespace crumple::testing {
namespace {

using platform::Vec3;

class FollowCameraTest : public VehicleFixture {
protected:
    /// The player's car at one end of the floor, heading down it, and the camera on it.
    FollowCameraTest()
        : car(Car({0, 0.5f, -180}, platform::Quat::Identity(), true)),
          view(Scene().CreateObject("Camera").AddComponent<platform::Camera>()),
          follow(view.Object().AddComponent<platform::FollowCamera>()) {
        car.externalController = true;
        Settle();
    }
    double TrailingDistance() const {
        Vec3 d = car.GetTransform().Position() - follow.GetTransform().Position();
        return std::hypot(d.x, d.z);
    }
    void Drive(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            car.gasInput = 1;
            app.Frames(1);
        }
    }

    platform::VehicleController& car;
    platform::Camera& view;
    platform::FollowCamera& follow;
};

TEST_F(FollowCameraTest, KeepsItsDistanceAndWidensItsViewAtSpeed) {
    EXPECT_NEAR(TrailingDistance(), follow.distance, 0.1);
    EXPECT_NEAR(view.fieldOfView, 60, 0.2);
    Drive(7);
    ASSERT_GT(car.speed, 80) << "km/h";
    // Following the car's place through a smoothing filter would trail it by speed / smoothing:
    // more than 4 m further back at this speed, the car a third of its size.
    EXPECT_NEAR(TrailingDistance(), follow.distance, 0.3);
    float wider = 60 + follow.speedFieldOfView * car.speed / car.topSpeed;
    EXPECT_NEAR(view.fieldOfView, wider, 1.5);
    EXPECT_GT(view.fieldOfView, 66);

    follow.SetEnabled(false);
    EXPECT_FLOAT_EQ(view.fieldOfView, 60) << "the overview and close-ups get the camera's own";
}

TEST_F(FollowCameraTest, AShakeDiesDownAndTheSettingTurnsItOff) {
    app.Frames(1);
    Vec3 rest = follow.GetTransform().Position();
    follow.Shake(1);
    double moved = 0;
    for (int i = 0; i < 20; ++i) {
        app.Frames(1);
        Vec3 d = follow.GetTransform().Position() - rest;
        moved = std::max(moved, static_cast<double>(d.Length()));
    }
    EXPECT_GT(moved, 0.05);
    EXPECT_LE(moved, follow.maxShake * std::sqrt(3.0) + 0.01);
    app.RunFor(1);
    EXPECT_EQ(follow.ShakeLeft(), 0);
    EXPECT_NEAR((follow.GetTransform().Position() - rest).Length(), 0, 0.01);

    follow.shakeEnabled = false;
    follow.Shake(1);
    EXPECT_EQ(follow.ShakeLeft(), 0);
}

}  // namespace
}  // namespace crumple::testing
