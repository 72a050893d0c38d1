#pragma once

namespace crumple::platform {

class Scene;

/// Drawn over the finished 3D picture of each frame: the on-screen interface. A GL backend
/// owns it and calls it with its context current and its framebuffer bound, so it may keep GL
/// objects; it is destroyed with that context current too. The null backend calls an overlay
/// that needs no GPU with no context at all.
class ScreenOverlay {
public:
    virtual ~ScreenOverlay() = default;
    /// Draws `scene`'s overlay on a picture of `width` × `height` pixels.
    virtual void DrawOver(const Scene& scene, int width, int height) = 0;
};

}  // namespace crumple::platform
