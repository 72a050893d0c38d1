#pragma once

#include <vector>

#include "platform/render/Frustum.h"
#include "platform/scene/Ref.h"

namespace crumple::platform {

class Renderer;
class Scene;

/// Which renderers some camera sees, kept from frame to frame. Each pass marks the renderers whose
/// object has a component that listens for visibility and sends "became visible" and "became
/// invisible" to the live components of their objects when that changes; a renderer that is
/// disabled, hidden, destroyed or no longer listened to stops being visible.
class Visibility {
public:
    void Update(Scene& scene, const std::vector<Frustum>& cameras);

private:
    std::vector<Ref<Renderer>> visible_;
    std::vector<Renderer*> renderers_;
    std::vector<Ref<Renderer>> seen_;
    std::vector<const Renderer*> seenSorted_;
    std::vector<Ref<Renderer>> lost_;
    std::vector<Ref<Renderer>> found_;
};

}  // namespace crumple::platform
