#pragma once

#include <memory>

#include "platform/render/RenderBackend.h"

namespace crumple::platform {

/// No GPU: headless matches and tests. Visibility still runs in the render system, so a scene
/// behaves the same with or without a picture. Given an overlay that needs no GPU (the
/// headless interface painter), it builds that overlay every frame, so that a headless run
/// costs what the interface costs.
class NullRenderBackend final : public RenderBackend {
public:
    explicit NullRenderBackend(int width = 1280, int height = 720)
        : width_(width), height_(height) {}

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    bool Draws() const override { return false; }
    void Draw(const DrawList&) override {}
    void DrawOverlayOnly(const Scene& scene) override {
        if (overlay_)
            overlay_->DrawOver(scene, width_, height_);
    }
    std::size_t MeshBytesUploaded() const override { return 0; }
    void SetOverlay(std::unique_ptr<ScreenOverlay> overlay) override {
        overlay_ = std::move(overlay);
    }

private:
    int width_, height_;
    std::unique_ptr<ScreenOverlay> overlay_;
};

}  // namespace crumple::platform
