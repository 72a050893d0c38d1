#pragma once

#include <filesystem>
#include <memory>

#include "platform/render/ScreenOverlay.h"

namespace crumple::platform {

/// Draws a scene's on-screen interface, as its UiSystem lays it out for the picture's size,
/// through Dear ImGui's draw lists, on desktop OpenGL, OpenGL ES and WebGL alike. Hand it to a GL
/// render backend
/// (`SetOverlay`); it makes its GL objects on the first frame and loads the images the
/// interface names from the assets as they first show.
class ImGuiPainter final : public ScreenOverlay {
public:
    explicit ImGuiPainter(std::filesystem::path assetRoot);
    ~ImGuiPainter() override;
    ImGuiPainter(const ImGuiPainter&) = delete;
    ImGuiPainter& operator=(const ImGuiPainter&) = delete;

    void DrawOver(const Scene& scene, int width, int height) override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace crumple::platform
