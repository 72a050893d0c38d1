#pragma once

#include <memory>
#include <string>

#include "platform/render/RenderBackend.h"
#include "platform/render/Texture.h"

namespace crumple::platform {

class SdlInputBackend;

struct WindowSettings {
    std::string title = "Crumple";
    int width = 1280, height = 720;  ///< of the window; the desktop's size when fullscreen
    bool fullscreen = false;
    bool vsync = true;
};

/// What happened to the window itself since the last poll.
struct WindowEvents {
    bool quit = false;  ///< the window was closed
};

/// A resizable SDL2 window with an OpenGL 3.3 core context (or ES 3.0 where that is all there
/// is) and the GL renderer drawing into it. Frames are drawn by the scene's render system and
/// shown by Present.
class SdlWindow final : public RenderBackend {
public:
    /// Throws RenderError saying why when there is no display, window or GL context.
    explicit SdlWindow(const WindowSettings& settings);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Takes the pending events: keys, touches, the mouse and pads go to `input`, window size
    /// changes to the renderer.
    WindowEvents Poll(SdlInputBackend& input);
    /// Fills the screen, or leaves it for a window of `width` × `height` pixels. The frame
    /// follows at the next Poll.
    void SetMode(bool fullscreen, int width, int height);
    /// Shows the frame drawn last.
    void Present();
    /// The frame drawn last, before it is shown; rows from the top.
    Texture ReadPixels() const;

    int Width() const override;
    int Height() const override;
    bool Draws() const override { return true; }
    void Draw(const DrawList& list) override;
    std::size_t MeshBytesUploaded() const override;
    void SetOverlay(std::unique_ptr<ScreenOverlay> overlay) override;
    bool DrawsShadowMaps() const override;
    void SetShadowMaps(bool on) override;
    bool DrawsInSoftware() const override;

private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
};

}  // namespace crumple::platform
