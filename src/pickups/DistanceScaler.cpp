/*
 * Rescales a visual and sets its height each frame from its squared distance to the camera; until
 * Init has supplied both transforms, frames do nothing.
 */
#include "pickups/DistanceScaler.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

namespace crumple::pickups {

void DistanceScaler::Init(platform::Vec2 scaleRatio, platform::Vec2 distance,
                          platform::Vec2 height) {
    scale = scaleRatio;
    position = height;
    selfTransform = GetTransform();
    minSquareDistance = distance.x * distance.x;
    maxSquareDistance = distance.y * distance.y;
    platform::Camera* camera = platform::Camera::Main(GetScene());
    carCamera = camera ? &camera->GetTransform() : nullptr;
}

void DistanceScaler::OnFrame() {
    if (!carCamera || !selfTransform)
        return;
    platform::Vec3 at = selfTransform->Position();
    float d2 = (at - carCamera->Position()).SquaredLength();
    float span = maxSquareDistance - minSquareDistance;
    // Equal near and far distances would divide by zero, so they give the near values. With
    // distances 5 and 40, a visual 20 m away gets (400 - 25) / (1600 - 25), about 0.24.
    float t = span == 0 ? 0 : std::clamp((d2 - minSquareDistance) / span, 0.0f, 1.0f);
    float s = scale.x + (scale.y - scale.x) * t;
    float h = position.x + (position.y - position.x) * t;
    selfTransform->SetPosition({at.x, h, at.z});
    selfTransform->localScale = {s, s, s};
}

}  // namespace crumple::pickups
