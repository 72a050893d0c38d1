/*
 * Draws frames on the null renderer with a headless painter as its overlay and checks the vertex
 * counts, first for an empty scene, then for a bar with an outlined label, and last with the label
 * hidden.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../UiFixture.h"
#include "platform/render/null/NullRenderBackend.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/imgui/HeadlessUiPainter.h"

namespace crumple::testing {
namespace {

TEST(HeadlessUiPainterTest, BuildsEachFramesDrawListsOnTheNullRenderer) {
    UiFixture ui;
    ui.CopyShippedFonts();
    platform::NullRenderBackend backend(320, 180);
    auto painter = std::make_unique<platform::HeadlessUiPainter>(ui.assets.Path());
    // Taken before ownership moves to the backend, to read the counts after each frame.
    const platform::HeadlessUiPainter& drawn = *painter;
    backend.SetOverlay(std::move(painter));
    ui.app.app.SetRenderBackend(&backend);

    ui.app.Frames(1);
    EXPECT_EQ(drawn.LastFrame().vertices, 0) << "an empty scene has no interface to draw";

    ui.Load(R"({"name": "Hud", "components": [{"type": "Canvas"}], "children": [
        {"name": "Bar", "components": [{"type": "RectTransform"},
            {"type": "Image", "color": [1, 0, 0, 1], "sprite": "no/such/image.png"}]},
        {"name": "Label", "components": [{"type": "RectTransform"},
            {"type": "Text", "text": "5 / 6", "fontSize": 48, "color": [1, 1, 1, 1],
             "outlineWidth": 3, "outlineColor": [0, 0, 0, 1]}]}]})");
    ui.app.Frames(1);
    platform::UiDrawCounts all = drawn.LastFrame();
    EXPECT_GT(all.commands, 0);
    // Three visible glyphs of four corners, each drawn once over one quad of its baked outline,
    // and the bar.
    EXPECT_EQ(all.vertices, 3 * 4 * 2 + 4);

    // Hiding the label takes away its 24 vertices, glyphs and outlines alike, and leaves the bar's
    // 4.
    ui.app.Scene().Find("Hud/Label")->SetActive(false);
    ui.app.Frames(1);
    EXPECT_EQ(drawn.LastFrame().vertices, 4) << "a missing image still draws as a plain bar";
    // The backend is destroyed before the fixture, so the app must drop its pointer first.
    ui.app.app.SetRenderBackend(nullptr);
}

}  // namespace
}  // namespace crumple::testing
