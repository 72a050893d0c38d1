#pragma once

#include "platform/render/DrawList.h"
#include "platform/render/Visibility.h"
#include "platform/render/null/NullRenderBackend.h"
#include "platform/scene/SceneSystem.h"

namespace crumple::platform {

class Camera;
class RenderBackend;
class Scene;

/// The scene's part in drawing, after the late hooks of each frame: it runs the visibility pass
/// for every enabled camera (reports included) and, when a backend draws, hands it what the main
/// camera sees.
class RenderSystem final : public SceneSystem {
public:
    explicit RenderSystem(Scene& scene) : scene_(scene) {}

    /// The scene's render system, or null.
    static RenderSystem* Of(const Scene& scene);

    /// Where frames go; null returns to drawing nothing. The backend must outlive its use here.
    void SetBackend(RenderBackend* backend) { backend_ = backend; }
    RenderBackend& Backend() const { return backend_ ? *backend_ : nullBackend_; }
    void SetGroundProbe(GroundProbe probe) { ground_ = std::move(probe); }
    const GroundProbe& Ground() const { return ground_; }

    /// What the main camera sees now, as the backend would get it.
    DrawList BuildDrawList() const;

    void Render() override;

private:
    Scene& scene_;
    RenderBackend* backend_ = nullptr;
    mutable NullRenderBackend nullBackend_;
    GroundProbe ground_;
    Visibility visibility_;
    // Kept between frames so that a frame allocates nothing for them.
    std::vector<Camera*> cameras_;
    std::vector<Frustum> frustums_;
};

}  // namespace crumple::platform
