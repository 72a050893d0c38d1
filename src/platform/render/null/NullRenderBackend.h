#pragma once

#include "platform/render/RenderBackend.h"

namespace crumple::platform {

/// No GPU: headless matches and tests. Visibility still runs in the render system, so a scene
/// behaves the same with or without a picture.
class NullRenderBackend final : public RenderBackend {
public:
    explicit NullRenderBackend(int width = 1280, int height = 720)
        : width_(width), height_(height) {}

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    bool Draws() const override { return false; }
    void Draw(const DrawList&) override {}
    std::size_t MeshBytesUploaded() const override { return 0; }

private:
    int width_, height_;
};

}  // namespace crumple::platform
