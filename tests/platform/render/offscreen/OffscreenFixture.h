#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "../RenderFixture.h"
#include "platform/core/GameTime.h"
#include "platform/render/RenderError.h"
#include "platform/render/offscreen/OffscreenRenderer.h"
#include "support/SkipWithoutOffscreen.h"

namespace crumple::testing {

/// A small offscreen picture of a scene built in code. Skips only when the machine has no EGL
/// that can start at all, and says why; on a CI machine that fails instead.
class OffscreenFixture : public ::testing::Test {
protected:
    static constexpr int Width = 320, Height = 180;

    void SetUp() override {
        try {
            renderer = std::make_unique<platform::OffscreenRenderer>(Width, Height);
        } catch (const platform::RenderError& e) {
            CRUMPLE_SKIP_WITHOUT_OFFSCREEN(e.what());
        }
        app.app.SetRenderBackend(renderer.get());
    }
    void TearDown() override { app.app.SetRenderBackend(nullptr); }

    struct Pixel {
        int r, g, b;
    };
    /// The pixel of the last frame at a fraction of the width and height from the top left.
    Pixel At(float x = 0.5f, float y = 0.5f) {
        if (picturedFrame_ != app.app.Time().FrameCount()) {
            picture_ = renderer->ReadPixels();
            picturedFrame_ = app.app.Time().FrameCount();
        }
        const auto& picture = picture_;
        int px = std::min(static_cast<int>(x * Width), Width - 1);
        int py = std::min(static_cast<int>(y * Height), Height - 1);
        const auto* p = &picture.rgba[(static_cast<std::size_t>(py) * Width + px) * 4];
        return {p[0], p[1], p[2]};
    }

    TestApp app;
    platform::Scene& scene = app.app.LoadEmptyScene();
    RenderFixture fixture{scene};
    std::unique_ptr<platform::OffscreenRenderer> renderer;

private:
    platform::Texture picture_;
    std::int64_t picturedFrame_ = -1;
};

}  // namespace crumple::testing
