/*
 * Keeps a camera in orbit around a target, described by the yaw `x`, the pitch `y` and `distance`.
 * Each frame first adds the automatic turn, then lets one finger drag the angles or two fingers
 * change the distance, and finally limits the pitch and writes the resulting pose. Touch movement
 * pauses the automatic turn and starts a countdown, after which the turn resumes if `autoRotate`
 * is set.
 */
#include "garage/MouseOrbitImproved.h"

#include <algorithm>
#include <cmath>

#include "platform/app/InputSystem.h"
#include "platform/core/GameTime.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace crumple::garage {

namespace {

float Length(platform::Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

bool Moved(const platform::Touch& touch) {
    return touch.phase == platform::TouchPhase::Moved;
}

bool Began(const platform::Touch& touch) {
    return touch.phase == platform::TouchPhase::Began;
}

}  // namespace

void MouseOrbitImproved::OnStart() {
    initAngles = GetTransform().EulerAngles();
    // The names cross over: `y` is the pitch, an angle about the X axis, and `x` is the yaw about
    // the Y axis. Scene angles of (20, 30, 0) with `initXAngle` 10 give `y` 20 and `x` 40.
    y = initAngles.x;
    x = initXAngle + initAngles.y;
    // Keeps physics from turning the camera against the pose that Orbit writes.
    if (auto* body = Object().GetComponent<platform::Rigidbody>())
        body->freezeRotation = true;
    camera = Object().GetComponent<platform::Camera>();
}

void MouseOrbitImproved::OnEnable() {
    // A camera whose scene orientation is exactly zero is never reset; the first enabling comes
    // before the angles are captured and changes nothing either.
    if (!(initAngles == platform::Vec3::Zero())) {
        x = initAngles.y;
        y = initAngles.x;
    }
}

// Ends manual control at once and resumes the automatic turn, replacing the scene's `cameraSpeed`
// with 0.5. The angles and the distance stay as they are.
void MouseOrbitImproved::MoveToInitPoint() {
    autoRotate = true;
    isManualRotate = false;
    cameraSpeed = 0.5f;
}

float MouseOrbitImproved::ClampAngle(float angle, float min, float max) {
    // At most one turn is taken off, so 370 becomes 10 but 800 becomes 440 and is left to the
    // clamp.
    if (angle < -360)
        angle += 360;
    if (angle > 360)
        angle -= 360;
    // A scene whose limits cross keeps the camera at the lower one rather than clamp out of order.
    return std::clamp(angle, min, std::max(min, max));
}

void MouseOrbitImproved::OnFrame() {
    const auto* input = platform::InputSystem::Of(GetScene());
    platform::GameTime& time = GetScene().Time();
    // Without an input system the touch list is empty, and the automatic turn still runs.
    Orbit(input ? input->touches.Touches() : std::vector<platform::Touch>{}, time.DeltaTime(),
          time.TimeSinceSceneLoad());
}

void MouseOrbitImproved::Orbit(const std::vector<platform::Touch>& touches, float frameSeconds,
                               double sceneTime) {
    if (!target || !camera)
        return;
    if (!isManualRotate && autoRotate)
        x += xSpeed * cameraSpeed * frameSeconds;
    if (isManualRotate) {
        // `startTime` serves as a running clock. With a `delay` of 2 and a last movement at second
        // 10, manual control ends once it passes 12. The touches are read afterwards, so a drag in
        // that same frame starts the countdown anew.
        startTime += frameSeconds;
        if (startTime > endTime)
            isManualRotate = false;
    }
    // A finger that merely rests does not count as movement, so it does not hold back the
    // automatic turn.
    if (touches.size() == 1 && Moved(touches[0])) {
        Drag(touches[0]);
        StartManualControl(sceneTime);
    } else if (touches.size() >= 2 && (Moved(touches[0]) || Moved(touches[1]))) {
        Pinch(touches[0], touches[1]);
        StartManualControl(sceneTime);
    } else if (touches.size() >= 2 && (Began(touches[0]) || Began(touches[1]))) {
        // A new pinch measures from where its fingers landed, not from where the last one
        // ended: otherwise its first frame can zoom the wrong way.
        lastDist = Length(touches[0].position - touches[1].position);
    }
    // Limited after the touches, so a drag cannot leave the range even for one frame. The yaw has
    // no limit.
    y = ClampAngle(y, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
    platform::Quat rotation = platform::Quat::Euler(y, x, 0);
    // With both angles at zero, a target at (0, 1, 0) and a distance of 5 put the camera at (0, 1,
    // -5); the rotation swings that offset around the target.
    platform::Vec3 position = target->Position() + rotation * platform::Vec3{0, 0, -distance};
    GetTransform().SetPositionAndRotation(position, rotation);
}

void MouseOrbitImproved::Drag(const platform::Touch& touch) {
    // Screen y grows downwards: a finger moving up lowers the pitch.
    float upward = -touch.deltaPosition.y;
    // No frame time enters here: the angle follows how far the finger moved. Moving 10 units at an
    // `xSpeed` of 5 turns the camera by 1 degree.
    x += touch.deltaPosition.x * xSpeed * 0.02f;
    y -= upward * ySpeed * 0.02f;
}

void MouseOrbitImproved::Pinch(const platform::Touch& first, const platform::Touch& second) {
    curDist = Length(first.position - second.position);
    // Two fingers moving alike give 0, so shifting the whole hand does not zoom. Deltas of (10, 0)
    // and (-10, 0) give 20, which changes the distance by 2 at a `pinchSpeed` of 1; the sign
    // depends on whether the gap grew.
    float d = Length(first.deltaPosition - second.deltaPosition);
    distance += (curDist > lastDist ? d : -d) * pinchSpeed / 10;
    // Unbounded, a pinch would carry the camera through the car.
    distance = std::clamp(distance, minDistance, std::max(minDistance, maxDistance));
    // Stored last, because the comparison above needs the gap from the previous step.
    lastDist = curDist;
}

void MouseOrbitImproved::StartManualControl(double sceneTime) {
    isManualRotate = true;
    startTime = sceneTime;
    // Each further movement pushes the end forward, so the pause runs from the last one.
    endTime = sceneTime + delay;
}

// Each distance is bounded on its own. If `minDistance` exceeds `maxDistance`, Pinch holds the
// camera at `minDistance`.
void MouseOrbitImproved::DescribeFields(platform::FieldList<MouseOrbitImproved>& fields) {
    fields.Field("target", &MouseOrbitImproved::target)
        .Field("distance", &MouseOrbitImproved::distance)
        .Min(0)
        .Field("cameraSpeed", &MouseOrbitImproved::cameraSpeed)
        .Field("xSpeed", &MouseOrbitImproved::xSpeed)
        .Field("ySpeed", &MouseOrbitImproved::ySpeed)
        .Field("pinchSpeed", &MouseOrbitImproved::pinchSpeed)
        .Field("yMinLimit", &MouseOrbitImproved::yMinLimit)
        .Field("yMaxLimit", &MouseOrbitImproved::yMaxLimit)
        .Field("minDistance", &MouseOrbitImproved::minDistance)
        .Min(0)
        .Field("maxDistance", &MouseOrbitImproved::maxDistance)
        .Min(0)
        .Field("initXAngle", &MouseOrbitImproved::initXAngle)
        .Field("autoRotate", &MouseOrbitImproved::autoRotate);
}

void MouseOrbitImproved::DescribeOperations(
    platform::OperationList<MouseOrbitImproved>& operations) {
    operations.Operation("MoveToInitPoint", &MouseOrbitImproved::MoveToInitPoint);
}

}  // namespace crumple::garage
