#pragma once

#include <memory>

#include "platform/render/RenderBackend.h"
#include "platform/render/Texture.h"

namespace crumple::platform {

/// Renders without a display: an EGL surfaceless context on Mesa (a core 3.3 context with no
/// window), drawing into a framebuffer object that can be read back as a picture.
class OffscreenRenderer final : public RenderBackend {
public:
    /// Desktop OpenGL 3.3 core, or OpenGL ES 3.0 as phones have it (to check the shaders and
    /// the renderer keep to what ES offers).
    enum class Api { OpenGl, OpenGlEs };

    /// Throws RenderError, saying what is missing, when EGL or the context cannot be had.
    OffscreenRenderer(int width, int height, Api api = Api::OpenGl);
    ~OffscreenRenderer() override;
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    int Width() const override;
    int Height() const override;
    bool Draws() const override { return true; }
    void Draw(const DrawList& list) override;
    std::size_t MeshBytesUploaded() const override;
    void SetOverlay(std::unique_ptr<ScreenOverlay> overlay) override;
    bool DrawsShadowMaps() const override;
    bool DrawsInSoftware() const override;
    void SetShadowMaps(bool on) override;

    /// Waits until the GPU has finished every frame drawn so far (for timing).
    void Finish() const;
    /// The last frame drawn, rows from the top.
    Texture ReadPixels() const;
    /// The GL renderer string, such as "llvmpipe (LLVM 15.0.6, 256 bits)".
    std::string Device() const;

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

}  // namespace crumple::platform
