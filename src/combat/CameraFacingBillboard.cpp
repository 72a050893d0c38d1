#include "combat/CameraFacingBillboard.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace crumple::combat {

void CameraFacingBillboard::OnStart() {
    if (platform::SceneObject* camera = GetScene().FindWithTag("MainCamera")) {
        m_Camera = camera->GetTransform();
    }
    m_Transform = GetTransform();
    bkg = Object().GetComponent<platform::SpriteRenderer>();
    const auto& children = GetTransform().Children();
    if (!children.empty() && !children.front()->Children().empty()) {
        bar =
            children.front()->Children().front()->Object().GetComponent<platform::SpriteRenderer>();
    }
}

void CameraFacingBillboard::OnFrame() {
    if (!m_Camera || !GetScene().GetEngine().Presents())
        return;  // nobody looks at it
    platform::Quat cameraRotation = m_Camera->Rotation();
    m_Transform->LookAt(m_Transform->Position() + cameraRotation * platform::Vec3{0, 0, -1},
                        cameraRotation * platform::Vec3::Up());
    bool tooClose =
        (m_Transform->Position() - m_Camera->Position()).SquaredLength() <= HideDistanceSquared;
    if (bkg)
        bkg->SetEnabled(!tooClose);
    if (bar)
        bar->SetEnabled(!tooClose);
}

}  // namespace crumple::combat
