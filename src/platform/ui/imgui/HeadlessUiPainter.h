#pragma once

#include <filesystem>
#include <memory>

#include "platform/render/ScreenOverlay.h"

namespace crumple::platform {

/// What the last frame's interface came to in Dear ImGui's draw lists.
struct UiDrawCounts {
    int vertices = 0;
    int indices = 0;
    int commands = 0;  ///< draw calls a renderer backend would make
};

/// Builds the interface's draw lists every frame exactly as the GL painter does, then stops:
/// no GPU, no context, the font atlas baked into memory. The null render backend takes it when
/// a headless run should pay for the whole interface (benchmarks, tests of what would be drawn).
class HeadlessUiPainter final : public ScreenOverlay {
public:
    explicit HeadlessUiPainter(std::filesystem::path assetRoot);
    ~HeadlessUiPainter() override;
    HeadlessUiPainter(const HeadlessUiPainter&) = delete;
    HeadlessUiPainter& operator=(const HeadlessUiPainter&) = delete;

    void DrawOver(const Scene& scene, int width, int height) override;

    /// The draw lists of the last frame; all zero before the first or for a scene without an
    /// interface.
    const UiDrawCounts& LastFrame() const { return last_; }

private:
    struct State;
    std::unique_ptr<State> state_;
    UiDrawCounts last_;
};

}  // namespace crumple::platform
