/*
 * Runs the drawing step of a frame: Render collects the frustums of the active cameras, updates
 * visibility from them, then gives the backend a draw list or only the overlay call.
 */
#include "platform/render/RenderSystem.h"

#include "platform/render/Camera.h"
#include "platform/render/RenderBackend.h"
#include "platform/scene/Scene.h"

namespace crumple::platform {

RenderSystem* RenderSystem::Of(const Scene& scene) {
    return scene.GetSystem<RenderSystem>();
}

DrawList RenderSystem::BuildDrawList() const {
    RenderBackend& out = Backend();
    const Camera* camera = Camera::Main(scene_);
    // Without a main camera the list is empty but still carries the picture's size and the scene.
    DrawList list = camera ? DrawList::Build(scene_, *camera, out.Width(), out.Height(), ground_,
                                             out.DrawsShadowMaps())
                           : DrawList::Empty(out.Width(), out.Height());
    list.scene = &scene_;
    return list;
}

void RenderSystem::Render() {
    RenderBackend& out = Backend();
    float aspect = out.Height() > 0 ? static_cast<float>(out.Width()) / out.Height() : 1;
    frustums_.clear();
    scene_.FindObjectsOfType(cameras_);
    for (Camera* camera : cameras_) {
        if (camera->IsActiveAndEnabled())
            frustums_.emplace_back(camera->ProjectionMatrix(aspect) * camera->ViewMatrix());
    }
    // Comes before the Draws() check, so visibility is kept up to date even when nothing is drawn.
    visibility_.Update(scene_, frustums_);
    if (out.Draws())
        out.Draw(BuildDrawList());
    else
        out.DrawOverlayOnly(scene_);
}

}  // namespace crumple::platform
