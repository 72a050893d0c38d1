/*
 * Picks the one light that lights a scene and gives its direction in world space.
 */
#include "platform/render/Light.h"

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace crumple::platform {

Vec3 Light::Direction() const {
    return GetTransform().Forward().Normalized();
}

Light* Light::Find(const Scene& scene) {
    for (Light* light : scene.FindObjectsOfType<Light>()) {
        // Lights that are off are skipped, so a later one that is on can take their place.
        if (light->IsActiveAndEnabled())
            return light;
    }
    return nullptr;
}

void Light::DescribeFields(FieldList<Light>& fields) {
    fields.Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("ambient", &Light::ambient);
}

}  // namespace crumple::platform
