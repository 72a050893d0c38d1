/*
 * Turns a camera's transform and lens settings into view and projection matrices, widening the
 * vertical angle where a narrow picture would show too little from side to side, and finds the
 * scene's main camera.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace crumple::platform {

Matrix4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    return Matrix4::View(t.Position(), t.Rotation());
}

float Camera::VerticalFieldOfView(float aspect) const {
    constexpr float Radians = 3.14159265f / 180;
    constexpr float MaxVertical = 150;  // short of 180, where the projection breaks down
    if (aspect <= 0 || minHorizontalFieldOfView <= 0)
        return fieldOfView;
    // With a minimum of 60 degrees, aspect 0.5 needs 2 * atan(0.577 / 0.5), about 98 degrees;
    // aspect 2 needs only about 32, so a fieldOfView of 60 wins.
    float needed =
        2 * std::atan(std::tan(minHorizontalFieldOfView * Radians / 2) / aspect) / Radians;
    // std::max keeps the bounds in order when fieldOfView exceeds 150; std::clamp is undefined
    // otherwise.
    return std::clamp(needed, fieldOfView, std::max(fieldOfView, MaxVertical));
}

Matrix4 Camera::ProjectionMatrix(float aspect) const {
    float a = aspect > 0 ? aspect : 1;
    return Matrix4::Perspective(VerticalFieldOfView(a), a, nearClip, farClip);
}

// Null when the tagged object has no active, enabled Camera; no other object is tried.
Camera* Camera::Main(const Scene& scene) {
    SceneObject* object = scene.FindWithTag("MainCamera");
    Camera* camera = object ? object->GetComponent<Camera>() : nullptr;
    return camera && camera->IsActiveAndEnabled() ? camera : nullptr;
}

// A minimum of 0 switches the widening off, and 170 stays below 180, where the half angle's
// tangent runs away.
void Camera::DescribeFields(FieldList<Camera>& fields) {
    fields.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("minHorizontalFieldOfView", &Camera::minHorizontalFieldOfView)
        .Range(0, 170)
        .Field("farClip", &Camera::farClip)
        .Field("skyGradient", &Camera::skyGradient)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("skyTop", &Camera::skyTop)
        .Field("skyHorizon", &Camera::skyHorizon)
        .Field("fogStart", &Camera::fogStart)
        .Field("fogEnd", &Camera::fogEnd);
}

}  // namespace crumple::platform
