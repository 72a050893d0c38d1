#include "platform/render/Camera.h"

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace crumple::platform {

Matrix4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    return Matrix4::View(t.Position(), t.Rotation());
}

Matrix4 Camera::ProjectionMatrix(float aspect) const {
    return Matrix4::Perspective(fieldOfView, aspect > 0 ? aspect : 1, nearClip, farClip);
}

Camera* Camera::Main(const Scene& scene) {
    SceneObject* object = scene.FindWithTag("MainCamera");
    Camera* camera = object ? object->GetComponent<Camera>() : nullptr;
    return camera && camera->IsActiveAndEnabled() ? camera : nullptr;
}

void Camera::DescribeFields(FieldList<Camera>& fields) {
    fields.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("skyGradient", &Camera::skyGradient)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("skyTop", &Camera::skyTop)
        .Field("skyHorizon", &Camera::skyHorizon)
        .Field("fogStart", &Camera::fogStart)
        .Field("fogEnd", &Camera::fogEnd);
}

}  // namespace crumple::platform
