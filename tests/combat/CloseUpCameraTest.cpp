/*
 * Checks where a close-up camera places itself relative to a dented car, and which car a text
 * selector picks. Cars are spawned and left to settle, the hull is pushed in by direct calls to
 * its deformable part, and only then is a camera added. Its transform, read after one more frame,
 * is compared with the struck point that the denting helper returns.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "combat/CarFixture.h"
#include "combat/CloseUpCamera.h"
#include "combat/DeformableMesh.h"

namespace crumple::testing {
namespace {

using combat::CloseUpCamera;
using platform::Quat;
using platform::SceneObject;
using platform::Vec3;

class CloseUpCameraTest : public CarFixture {
protected:
    /// Rams the hull level with the front door on one side: +1 the car's right, -1 its left.
    /// Answers the struck point (world).
    Vec3 DentSide(SceneObject& car, float side) {
        // The point and the push are given in the car's own axes and turned into world space, so
        // the same door is hit at any yaw. For side -1 the point is (-0.9, 0.7, 0.3) and the push
        // +0.4 along x, which is inwards.
        auto* hull = car.GetComponent<combat::DeformableMesh>();
        const platform::Transform& t = car.GetTransform();
        Vec3 at = t.TransformPoint({0.9f * side, 0.7f, 0.3f});
        for (int i = 0; i < 3; ++i)
            hull->Deform(at, t.TransformDirection({-0.4f * side, 0, 0}));
        // Dents reach the drawn mesh at the end of the frame, and the damage figure reads that
        // mesh, so a frame must pass before anything looks for the damage.
        app.Frames(1);
        return at;
    }
    platform::Transform& Lens(SceneObject& car) {
        auto& camera = Scene().CreateObject("Lens");
        // The car is assigned before the frame runs, and the transform is read only after it.
        camera.AddComponent<CloseUpCamera>().car = &car;
        app.Frames(1);
        return camera.GetTransform();
    }
    /// Whether the straight line from `a` to `b` passes through the box around `car`'s origin
    /// with these half sizes in its own axes, sampled every centimetre.
    static bool LineCrosses(Vec3 a, Vec3 b, const SceneObject& car, Vec3 half, float up) {
        for (int i = 0; i <= 1000; ++i) {
            // The step is a thousandth of the line, so 5 m is sampled every 5 mm. With `a` equal
            // to `b` this tests a single point.
            Vec3 p = car.GetTransform().InverseTransformPoint(a + (b - a) * (i / 1000.0f));
            // `up` lifts the box's centre above the car's origin: half height 1 with `up` 1 covers
            // 0 to 2 m.
            if (std::fabs(p.x) < half.x && std::fabs(p.y - up) < half.y && std::fabs(p.z) < half.z)
                return true;
        }
        return false;
    }
};

TEST_F(CloseUpCameraTest, LooksAtTheDentedSideFromAFewMetres) {
    struct Case {
        float side;
        float yaw;
    };
    for (Case c : {Case{1, 0}, Case{-1, 0}, Case{1, 120}}) {
        SCOPED_TRACE(::testing::Message() << "side " << c.side << ", yaw " << c.yaw);
        SceneObject& car = Spawn("Sedan", {0, 0.5f, 0}, Quat::Euler(0, c.yaw, 0));
        Settle(0.3);
        Vec3 dent = DentSide(car, c.side);
        platform::Transform& lens = Lens(car);
        Vec3 local = car.GetTransform().InverseTransformPoint(lens.Position());
        // In the car's axes x is the sideways distance whatever the yaw, and multiplying by the
        // side makes outwards positive for both doors.
        EXPECT_GT(local.x * c.side, 1.5f) << "out on the struck side";
        float away = Distance(lens.Position(), dent);
        EXPECT_GT(away, 2.5f);
        EXPECT_LT(away, 5.0f);
        EXPECT_GT(lens.Position().y, dent.y) << "from a little above";
        Vec3 toDent = (dent - lens.Position()).Normalized();
        // Both vectors have length 1, so their dot product is the cosine of the angle between
        // them: above about 0.906 means less than 25° off.
        EXPECT_GT(Dot(lens.Forward(), toDent), std::cos(25 * 3.14159f / 180))
            << "the dent is near the middle of the picture";
        // Both objects go at once, because the next case spawns its car on the same spot.
        Scene().DestroyImmediate(lens.Object());
        Scene().DestroyImmediate(car);
    }
}

TEST_F(CloseUpCameraTest, SwingsRoundACarStandingInFrontOfTheDents) {
    SceneObject& car = Spawn("Sedan", {0, 0.5f, 0});
    // The van's near side is at 3.4 - 1.0 = 2.4 m, only 1.5 m from the dent at 0.9, so a lens
    // straight out at the usual distance of over 2.5 m would end up in the van.
    SceneObject& van = Spawn("Van", {3.4f, 0.5f, 0.3f});
    Settle(0.3);
    Vec3 dent = DentSide(car, 1);
    platform::Transform& lens = Lens(car);
    // The van's body: about 1.95 × 2 × 4.9 m standing on its wheels.
    Vec3 half{1.0f, 1.0f, 2.45f};
    EXPECT_FALSE(LineCrosses(lens.Position(), lens.Position(), van, half, 1.0f))
        << "not inside the van";
    // The line stops 0.6 m short of the dent, on the lens's side of it.
    EXPECT_FALSE(LineCrosses(lens.Position(), dent + (lens.Position() - dent).Normalized() * 0.6f,
                             van, half, 1.0f))
        << "the van does not hide the dents";
    EXPECT_LT(Distance(lens.Position(), dent), 6.0f) << "still close";
}

TEST_F(CloseUpCameraTest, FindsThePlayersTheMostDamagedOrTheNthCar) {
    SceneObject& player = Spawn("Hatchback", {-6, 0.5f, 0}, Quat::Identity(), true);
    SceneObject& sedan = Spawn("Sedan", {0, 0.5f, 0});
    SceneObject& van = Spawn("Van", {6, 0.5f, 0});
    Settle(0.3);
    EXPECT_EQ(CloseUpCamera::FindCar(Scene(), "damaged"), &player) << "a tie: the first";
    DentSide(sedan, 1);
    struct Case {
        const char* which;
        SceneObject* car;
    };
    // Numbers count from 1 in the order of spawning, so 0 and 4 find nothing among three cars. The
    // whole text must be a number: "2x" is refused, not read as 2.
    for (Case c :
         {Case{"", &player}, Case{"damaged", &sedan}, Case{"1", &player}, Case{"3", &van},
          Case{"4", nullptr}, Case{"0", nullptr}, Case{"two", nullptr}, Case{"2x", nullptr}}) {
        EXPECT_EQ(CloseUpCamera::FindCar(Scene(), c.which), c.car) << c.which;
    }
}

}  // namespace
}  // namespace crumple::testing
