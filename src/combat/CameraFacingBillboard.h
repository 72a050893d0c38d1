#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"

namespace crumple::platform {
class SpriteRenderer;
class Transform;
}  // namespace crumple::platform

namespace crumple::combat {

/// Keeps a car's floating health bar facing the camera, and hides it while the camera is
/// within 5 units, where it would fill the view.
class CameraFacingBillboard : public platform::Component {
public:
    static constexpr float HideDistanceSquared = 25;

    platform::Ref<platform::Transform> m_Camera;  ///< the object tagged "MainCamera"
    platform::Ref<platform::SpriteRenderer> bkg;  ///< the bar's background, on this object
    platform::Ref<platform::SpriteRenderer>
        bar;  ///< the fill, on the first child of the first child
    platform::Ref<platform::Transform> m_Transform;

    void OnStart() override;
    void OnFrame() override;
};

}  // namespace crumple::combat
