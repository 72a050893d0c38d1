/*
 * Sends finger and wheel events through the input state and checks how the camera's yaw, pitch and
 * distance follow. Make builds the stand and the camera and runs a first frame, in which the orbit
 * takes its start from the scene. After that each call to Frame is one step of a gesture, so a
 * press, a move and a lift take three calls. The expected numbers follow from the pixels moved: 10
 * px across turn the yaw by 3.5 degrees and 10 px up lower the pitch by 1.5.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "garage/MouseOrbitImproved.h"
#include "platform/app/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "support/TestApp.h"

namespace crumple::garage {
namespace {

using platform::Vec2;
using platform::Vec3;

/// A camera orbiting a stand at (0, 1, 0), fed by recorded finger events through the touch
/// layer, one frame at a time.
class MouseOrbitImprovedTest : public ::testing::Test {
protected:
    // The angles are in degrees. The automatic turn is off by default, so that in most tests the
    // yaw changes through drags alone.
    void Make(Vec3 sceneAngles = {30, 20, 0}, bool autoRotate = false) {
        platform::Scene& scene = app.Scene();
        scene.AddSystem<platform::InputSystem>(input);
        auto& stand = scene.CreateObject("Stand");
        stand.GetTransform().localPosition = {0, 1, 0};
        auto& cameraObject = scene.CreateObject("Camera");
        cameraObject.GetTransform().SetEulerAngles(sceneAngles);
        cameraObject.AddComponent<platform::Camera>();
        orbit = &cameraObject.AddComponent<MouseOrbitImproved>();
        orbit->target = stand.GetTransform();
        orbit->distance = 6;
        orbit->minDistance = 3;
        orbit->maxDistance = 9;
        orbit->pinchSpeed = 1;
        orbit->autoRotate = autoRotate;
        Frame();
    }
    /// Runs one frame after the finger events that `events` reports.
    void Frame(const std::function<void(platform::TouchInput&)>& events = {}) {
        // Events are reported before BeginFrame so that they belong to the frame that runs next;
        // reported after it, they would come one frame late.
        if (events)
            events(input.touches);
        input.BeginFrame();
        app.Frames(1);
    }
    Vec3 CameraPosition() { return orbit->GetTransform().Position(); }

    platform::InputState input;
    crumple::testing::TestApp app;
    MouseOrbitImproved* orbit = nullptr;
};

TEST_F(MouseOrbitImprovedTest, StartsFromTheSceneOrientationTurnedByTheInitialYaw) {
    Make({30, 20, 0});
    EXPECT_NEAR(orbit->Pitch(), 30, 1e-3);
    // The scene's yaw of 20 plus an initial turn of 180.
    EXPECT_NEAR(orbit->Yaw(), 200, 1e-3);
    Vec3 offset = CameraPosition() - Vec3{0, 1, 0};
    EXPECT_NEAR(std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z), 6,
                1e-3);
    Vec3 forward = orbit->GetTransform().Forward();
    // Forward has length 1 and the offset has length 6, so their product reaches -6 only when the
    // camera looks straight at the stand.
    EXPECT_NEAR(forward.x * offset.x + forward.y * offset.y + forward.z * offset.z, -6, 1e-3);
    EXPECT_GT(offset.y, 0);  // a positive pitch looks down from above
}

TEST_F(MouseOrbitImprovedTest, ADragTurnsByItsPixelsAndAStationaryFingerDoesNothing) {
    Make({45, 0, 0});
    Frame([](auto& t) { t.FingerDown(1, {600, 400}); });
    Frame();  // held still
    EXPECT_FALSE(orbit->IsManualRotate());
    EXPECT_NEAR(orbit->Yaw(), 180, 1e-3);
    Frame([](auto& t) { t.FingerMove(1, {610, 400}); });  // 10 px right
    // 180 + 10 × 0.35 = 183.5.
    EXPECT_NEAR(orbit->Yaw(), 183.5f, 1e-3);
    EXPECT_TRUE(orbit->IsManualRotate());
    // Screen y grows downwards, so going from 400 to 390 is a drag up: 45 - 10 × 0.15 = 43.5.
    Frame([](auto& t) { t.FingerMove(1, {610, 390}); });  // 10 px up
    EXPECT_NEAR(orbit->Pitch(), 43.5f, 1e-3);
    Frame([](auto& t) { t.FingerUp(1, {610, 390}); });
    EXPECT_NEAR(orbit->Pitch(), 43.5f, 1e-3);
}

TEST_F(MouseOrbitImprovedTest, ThePitchStaysWithinItsLimitsWhateverTheDrag) {
    Make({45, 0, 0});
    Frame([](auto& t) { t.FingerDown(1, {600, 400}); });
    // Each turn drags away and back, so both directions are tried. At 0.15 degrees a pixel, 5000
    // px make 750 degrees, more than two full circles, and the pitch must still end between 10 and
    // 80.
    for (float dy : {-5000.0f, 300.0f, 9000.0f, -20.0f}) {
        Frame([dy](auto& t) { t.FingerMove(1, {600, 400 + dy}); });
        Frame([](auto& t) { t.FingerMove(1, {600, 400}); });
        EXPECT_GE(orbit->Pitch(), 10);
        EXPECT_LE(orbit->Pitch(), 80);
    }
    Frame([](auto& t) { t.FingerMove(1, {600, 5400}); });
    EXPECT_EQ(orbit->Pitch(), 80);
}

TEST_F(MouseOrbitImprovedTest, APinchChangesTheDistanceWithinItsLimits) {
    Make();
    Frame([](auto& t) {
        t.FingerDown(1, {500, 360});
        t.FingerDown(2, {700, 360});
    });
    // The gap grows from 200 to 220 px. At pinch speed 1 a pixel is worth 0.1 m, so the distance
    // goes from 6 to 8; spreading the fingers moves the camera away.
    Frame([](auto& t) {
        t.FingerMove(1, {490, 360});
        t.FingerMove(2, {710, 360});  // apart: 20 px between the two changes
    });
    EXPECT_NEAR(orbit->distance, 8, 1e-3);
    Frame([](auto& t) { t.FingerMove(2, {700, 360}); });  // together by 10 px
    EXPECT_NEAR(orbit->distance, 7, 1e-3);
    // Finger 2 goes from 700 to 500 while finger 1 rests at 490. Each step would take 2 m off, so
    // the distance reads 5, then 3, and stays at the minimum for the remaining steps.
    for (int i = 1; i <= 10; ++i)  // closer by 20 px a frame, never crossing
        Frame([i](auto& t) { t.FingerMove(2, {700.0f - 20 * static_cast<float>(i), 360}); });
    EXPECT_EQ(orbit->distance, 3);
    EXPECT_TRUE(orbit->IsManualRotate());

    // A third finger changes nothing: the first two pinch.
    Frame([](auto& t) { t.FingerDown(3, {100, 100}); });
    // Finger 1 widens the gap to finger 2 from 10 to 200 px, which would add 19 m to the 3 and is
    // cut to 9.
    Frame([](auto& t) {
        t.FingerMove(1, {300, 360});
        t.FingerMove(3, {900, 900});
    });
    EXPECT_EQ(orbit->distance, 9);  // 190 px apart, up to the limit
}

TEST_F(MouseOrbitImprovedTest, TheMouseWheelZoomsThroughTheTouchLayerInEitherDirection) {
    Make();
    // The turns share one camera, so each starts where the last one ended: 6, 4, 6, 8, 9, 5. The
    // fourth would reach 12 and stops at 9. Positive notches bring the camera closer.
    struct Turn {
        float notches;
        float distance;  ///< after the turn (m)
    };
    // Each notch closes or spreads two fingers by 40 px: 4 m at pinch speed 1, up to the limits.
    for (Turn turn : {Turn{0.5f, 4}, Turn{-0.5f, 6}, Turn{-0.5f, 8}, Turn{-1, 9}, Turn{1, 5}}) {
        SCOPED_TRACE(turn.notches);
        Frame([&](auto& t) { t.Wheel({640, 360}, turn.notches); });
        Frame();  // the fingers move
        EXPECT_NEAR(orbit->distance, turn.distance, 1e-3);
        Frame();  // and lift
        Frame();
        // The simulated fingers have to be gone before the next turn, or they would mix with its
        // new pair.
        EXPECT_EQ(input.touches.TouchCount(), 0);
    }
}

TEST_F(MouseOrbitImprovedTest, TheAutomaticTurnPausesWhileDraggingAndResumesFiveSecondsLater) {
    Make({30, 0, 0}, true);
    // 17.5 times the camera speed of 0.5 is 8.75 degrees a second, about 0.146 in a frame of 1/60
    // s.
    float perFrame = 17.5f * 0.5f / 60.0f;
    float before = orbit->Yaw();
    Frame();
    EXPECT_NEAR(orbit->Yaw() - before, perFrame, 1e-3);
    Frame([](auto& t) { t.FingerDown(1, {600, 400}); });
    Frame([](auto& t) { t.FingerMove(1, {610, 400}); });
    Frame([](auto& t) { t.FingerUp(1, {610, 400}); });
    float afterDrag = orbit->Yaw();
    // Four seconds, still inside the pause of five, so the yaw must not move.
    for (int i = 0; i < 4 * 60; ++i)
        Frame();
    EXPECT_NEAR(orbit->Yaw(), afterDrag, 1e-3);
    // Makes six seconds in all, about one of them turning. Asking for more than 30 frames' worth
    // leaves room for the exact moment at which the turn resumes.
    for (int i = 0; i < 2 * 60; ++i)
        Frame();
    EXPECT_GT(orbit->Yaw(), afterDrag + perFrame * 30);
    EXPECT_FALSE(orbit->IsManualRotate());

    // Set to 0 so that the check below can see MoveToInitPoint put the speed back to 0.5. The drag
    // sets the manual flag that the same call has to clear.
    orbit->cameraSpeed = 0;
    Frame([](auto& t) { t.FingerDown(1, {600, 400}); });
    Frame([](auto& t) { t.FingerMove(1, {620, 400}); });
    orbit->MoveToInitPoint();
    EXPECT_FALSE(orbit->IsManualRotate());
    EXPECT_EQ(orbit->cameraSpeed, 0.5f);
}

TEST_F(MouseOrbitImprovedTest, ReEnablingReturnsToTheSceneOrientationUnlessItWasZero) {
    Make({30, 20, 0});
    Frame([](auto& t) { t.FingerDown(1, {600, 400}); });
    Frame([](auto& t) { t.FingerMove(1, {700, 400}); });
    orbit->SetEnabled(false);
    orbit->SetEnabled(true);
    // The drag had taken the yaw from 200 to 235. Enabling again gives 20, the scene's own angle,
    // without the half turn added at the start.
    EXPECT_NEAR(orbit->Yaw(), 20, 1e-3);
    EXPECT_NEAR(orbit->Pitch(), 30, 1e-3);
}

TEST_F(MouseOrbitImprovedTest, ACameraOrientedAtZeroIsNeverReset) {
    // Angles of zero count as no orientation to return to, so the dragged yaw, about 215, is kept.
    Make({0, 0, 0});
    Frame([](auto& t) { t.FingerDown(1, {600, 400}); });
    Frame([](auto& t) { t.FingerMove(1, {700, 400}); });
    float yaw = orbit->Yaw();
    orbit->SetEnabled(false);
    orbit->SetEnabled(true);
    EXPECT_EQ(orbit->Yaw(), yaw);
}

TEST_F(MouseOrbitImprovedTest, ClampAngleWrapsOnceAndThenClamps) {
    struct Case {
        float angle, expected;
    };
    // At most one full turn is added or taken away before the limits apply: 400 becomes 40 and
    // fits, -370 becomes -10 and is raised to 10, and -720 becomes -360 and is raised as well.
    for (Case c : {Case{-370, 10}, Case{-350, 10}, Case{370, 10}, Case{400, 40}, Case{45, 45},
                   Case{5, 10}, Case{90, 80}, Case{-720, 10}}) {
        EXPECT_EQ(MouseOrbitImproved::ClampAngle(c.angle, 10, 80), c.expected) << c.angle;
    }
    // Limits given the wrong way round in a scene hold the camera at the lower one.
    for (float angle : {-30.0f, 45.0f, 120.0f})
        EXPECT_EQ(MouseOrbitImproved::ClampAngle(angle, 80, 10), 80) << angle;
}

}  // namespace
}  // namespace crumple::garage
