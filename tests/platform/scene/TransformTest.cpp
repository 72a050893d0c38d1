/*
 * Pins down the maths under the scene: rotations, parented transforms and seeded random draws. The
 * quaternion tests fix the axis directions that the transform tests then build on, so a failure
 * there tends to show up in both. Transform tests set local values and read world values back,
 * with no frame or layout step between. The random tests need no scene at all.
 */
#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

using platform::Quat;
using platform::Vec3;

void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(QuatTest, EulerAnglesRoundTripInDegreesWithinZeroTo360) {
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 90, 180}, {45, 300, 120}, {0, 0, 270}};
    for (Vec3 e : cases) {
        // The angles themselves are not compared with the input, since different triples can
        // describe the same rotation. Converting back and measuring the angle between the two
        // rotations accepts any valid triple.
        Vec3 back = Quat::Euler(e).EulerAngles();
        Quat again = Quat::Euler(back);
        EXPECT_LT(platform::Angle(Quat::Euler(e), again), 0.01f) << e.x << " " << e.y << " " << e.z;
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
    }
}

TEST(QuatTest, AxesFollowTheGameConvention) {
    // A positive heading turns to the right; roll turns about the forward axis.
    ExpectNear(Quat::Euler(0, 90, 0) * Vec3::Forward(), Vec3::Right());
    ExpectNear(Quat::Euler(0, 0, 90) * Vec3::Right(), Vec3::Up());
    // Positive pitch tips the nose down, so forward becomes minus up.
    ExpectNear(Quat::Euler(90, 0, 0) * Vec3::Forward(), -Vec3::Up());
    EXPECT_NEAR(Quat::Euler(0, 0, 180).EulerAngles().z, 180.0f, 1e-3f);
}

TEST(TransformTest, WorldPoseComposesThroughParents) {
    TestApp app;
    auto& scene = app.Scene();
    auto& car = scene.CreateObject("Car");
    auto& wheel = scene.CreateObject("Wheel", &car.GetTransform());
    car.GetTransform().localPosition = {10, 0, 0};
    car.GetTransform().SetEulerAngles({0, 90, 0});
    wheel.GetTransform().localPosition = {0, 0, 2};

    // A heading of 90 turns the local offset (0, 0, 2) into (2, 0, 0); adding the car's (10, 0, 0)
    // gives 12.
    ExpectNear(wheel.GetTransform().Position(), {12, 0, 0});
    ExpectNear(wheel.GetTransform().Forward(), Vec3::Right());

    wheel.GetTransform().SetParent(nullptr, true);  // keeps its world pose
    ExpectNear(wheel.GetTransform().Position(), {12, 0, 0});
    ExpectNear(wheel.GetTransform().localPosition, {12, 0, 0});

    wheel.GetTransform().SetParent(&car.GetTransform(), false);  // keeps its local pose
    // The local position is still (12, 0, 0) from the detached state. The car's heading turns
    // right into backward, (0, 0, -12), and its position adds 10 on x.
    ExpectNear(wheel.GetTransform().Position(), {10, 0, -12});
}

TEST(TransformTest, LookAtPointsForwardAtTheTarget) {
    TestApp app;
    auto& t = app.Scene().CreateObject("Camera").GetTransform();
    t.localPosition = {0, 5, -10};
    t.LookAt({0, 5, 0});
    ExpectNear(t.Forward(), Vec3::Forward());
    t.LookAt({10, 5, -10});
    ExpectNear(t.Forward(), Vec3::Right());
    ExpectNear(t.Up(), Vec3::Up());
}

TEST(TransformTest, PointsRoundTripThroughLocalSpaceWithScale) {
    TestApp app;
    auto& t = app.Scene().CreateObject("Box").GetTransform();
    t.localPosition = {1, 2, 3};
    t.localRotation = Quat::Euler(30, 60, 10);
    // The three factors differ so that mixing up axes, or undoing scale and rotation in the wrong
    // order, would miss the starting point.
    t.localScale = {2, 3, 4};
    Vec3 p{5, -1, 7};
    ExpectNear(t.TransformPoint(t.InverseTransformPoint(p)), p);
}

TEST(RandomTest, IntegerDrawExcludesTheUpperBoundAndFloatDrawStaysInRange) {
    platform::Random random(42);
    bool sawZero = false, sawTwo = false;
    for (int i = 0; i < 10000; ++i) {
        int n = random.Range(0, 3);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 3);
        sawZero |= n == 0;
        sawTwo |= n == 2;
        float f = random.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    // Both ends of 0 to 2 must turn up; with 10000 draws over three values, a miss by chance is
    // practically impossible.
    EXPECT_TRUE(sawZero && sawTwo);
    EXPECT_EQ(random.Range(5, 5), 5);  // an empty range gives its lower end
    EXPECT_EQ(random.Range(7.0f, 7.0f), 7.0f);
}

TEST(RandomTest, SameSeedGivesTheSameDraws) {
    platform::Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        // Two seeds may agree on single draws, so one difference in 100 is enough.
        differs |= x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace crumple::testing
