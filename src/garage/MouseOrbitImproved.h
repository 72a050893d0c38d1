#pragma once

#include <vector>

#include "platform/core/Vec3.h"
#include "platform/input/Touch.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"

namespace crumple::platform {
class Camera;
class Transform;
}  // namespace crumple::platform

namespace crumple::garage {

/// The garage camera: orbits `target` on a sphere and looks at it. One finger (or a mouse drag)
/// turns the view, two fingers pinch the distance, and while nobody touches it the camera may
/// turn by itself. Manual control lasts 5 seconds after the last gesture.
class MouseOrbitImproved : public platform::Component {
public:
    platform::Ref<platform::Transform> target;
    float distance = 1.5f;     ///< orbit radius (m)
    float cameraSpeed = 0.5f;  ///< factor of the automatic turn
    float xSpeed = 17.5f;      ///< yaw per pixel of drag, × 0.02 (degrees)
    float ySpeed = 7.5f;       ///< pitch per pixel of drag, × 0.02 (degrees)
    float pinchSpeed = 0.1f;   ///< metres per pixel of pinch, × 0.1
    int yMinLimit = 10;        ///< pitch (degrees)
    int yMaxLimit = 80;
    float minDistance = 0.5f;  ///< the pinch keeps the distance within these (m)
    float maxDistance = 1.5f;
    float initXAngle = 180;  ///< added to the scene yaw at start (degrees)
    bool autoRotate = false;

    /// Back to the automatic turn at its usual speed, at once.
    void MoveToInitPoint();
    static float ClampAngle(float angle, float min, float max);

    /// One frame of the orbit with these touches (screen pixels, y downwards).
    void Orbit(const std::vector<platform::Touch>& touches, float frameSeconds, double sceneTime);

    float Yaw() const { return x; }
    float Pitch() const { return y; }
    bool IsManualRotate() const { return isManualRotate; }

    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;

    static void DescribeFields(platform::FieldList<MouseOrbitImproved>& fields);
    static void DescribeOperations(platform::OperationList<MouseOrbitImproved>& operations);

private:
    void StartManualControl(double sceneTime);
    void Drag(const platform::Touch& touch);
    void Pinch(const platform::Touch& first, const platform::Touch& second);

    static constexpr float delay = 5;  ///< seconds of manual control after the last gesture

    float x = 0;
    float y = 0;
    float lastDist = 0;  ///< pixels
    float curDist = 0;
    bool isManualRotate = false;
    double startTime = 0;
    double endTime = 0;
    platform::Vec3 initAngles = platform::Vec3::Zero();
    platform::Ref<platform::Camera> camera;
};

}  // namespace crumple::garage
