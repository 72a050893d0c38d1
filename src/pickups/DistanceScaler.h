#pragma once

#include "platform/core/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace crumple::pickups {

/// Sizes and lifts a pickup's visual by its distance from the camera, so that far pickups stay
/// readable: near the camera `scale.x` at height `position.x`, far away `scale.y` at
/// `position.y`, blended linearly in the squared distance.
class DistanceScaler : public platform::Component {
public:
    platform::Vec2 scale{1, 1};
    platform::Vec2 position{1, 1};  ///< world heights (m), not offsets
    platform::Ref<platform::Transform> selfTransform;
    platform::Ref<platform::Transform> carCamera;  ///< the main camera's, when initialised
    float minSquareDistance = 0;
    float maxSquareDistance = 0;

    /// Scale near/far, near/far distance (m) and height near/far (m).
    void Init(platform::Vec2 scaleRatio, platform::Vec2 distance, platform::Vec2 height);
    void OnFrame() override;
};

}  // namespace crumple::pickups
