#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../UiFixture.h"
#include "platform/render/RenderError.h"
#include "platform/render/offscreen/OffscreenRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/imgui/ImGuiPainter.h"
#include "support/SkipWithoutOffscreen.h"

namespace crumple::testing {
namespace {

/// The interface drawn over an offscreen picture of a scene with no camera (plain sky).
class ImGuiPainterTest : public ::testing::Test {
protected:
    static constexpr int Width = 320, Height = 180;

    void SetUp() override {
        try {
            renderer = std::make_unique<platform::OffscreenRenderer>(Width, Height);
        } catch (const platform::RenderError& e) {
            CRUMPLE_SKIP_WITHOUT_OFFSCREEN(e.what());
        }
        ui.CopyShippedFonts();
        renderer->SetOverlay(std::make_unique<platform::ImGuiPainter>(ui.assets.Path()));
        ui.app.app.SetRenderBackend(renderer.get());
    }
    void TearDown() override { ui.app.app.SetRenderBackend(nullptr); }

    /// Loads a canvas with these children and draws one frame.
    void Show(const std::string& children) {
        ui.Load(R"({"name": "Hud", "components": [{"type": "Canvas"}], "children": [)" + children +
                "]}");
        ui.app.Frames(1);
        picture = renderer->ReadPixels();
    }

    struct Pixel {
        int r, g, b;
        bool IsRed() const { return r > 200 && g < 40 && b < 40; }
        bool IsWhite() const { return r > 200 && g > 200 && b > 200; }
    };
    Pixel At(int x, int y) const {
        const auto* p = &picture.rgba[(static_cast<std::size_t>(y) * Width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    template <class Test>
    int Count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x)
                n += test(At(x, y)) ? 1 : 0;
        }
        return n;
    }

    UiFixture ui;
    std::unique_ptr<platform::OffscreenRenderer> renderer;
    platform::Texture picture;
};

constexpr const char* HalfBar = R"({"name": "Bar", "components": [{"type": "RectTransform"},
    {"type": "Image", "color": [1, 0, 0, 1], "fillMethod": "Horizontal", "fillAmount": 0.5}]})";

TEST_F(ImGuiPainterTest, AHalfFilledBarCoversTheLeftHalfAndATextDrawsItsGlyphs) {
    Show(std::string(HalfBar) + R"(, {"name": "Label", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1]},
        {"type": "Text", "text": "88", "font": "DejaVu Sans Bold", "fontSize": 300,
         "color": [1, 1, 1, 1], "outlineWidth": 6, "outlineColor": [0, 0, 0, 1]}]})");
    const int half = Width / 2;
    EXPECT_EQ(Count(0, 0, half - 1, Height, [](Pixel p) { return p.IsRed(); }), (half - 1) * Height)
        << "the whole left half is the bar";
    EXPECT_EQ(Count(half + 1, 0, Width, Height, [](Pixel p) { return p.IsRed(); }), 0)
        << "the right half is not";
    int glyphs = Count(half, 0, Width, Height, [](Pixel p) { return p.IsWhite(); });
    int outline = Count(half, 0, Width, Height, [](Pixel p) { return p.r + p.g + p.b < 60; });
    EXPECT_GT(glyphs, 1500) << "the figures are drawn large in white";
    EXPECT_GT(outline, 300) << "with a dark outline around them";
    EXPECT_FALSE(At(Width * 3 / 4, 4).IsWhite()) << "above the text is sky";
}

TEST_F(ImGuiPainterTest, ARadialFillSweepsClockwiseFromTwelve) {
    Show(R"({"name": "Dial", "components": [{"type": "RectTransform"},
        {"type": "Image", "color": [1, 0, 0, 1], "fillMethod": "Radial", "fillAmount": 0.375}]})");
    // Three eighths of a turn: the top right quarter and the upper half of the bottom right.
    auto red = [this](float fx, float fy) {
        return At(static_cast<int>(fx * Width), static_cast<int>(fy * Height)).IsRed();
    };
    EXPECT_TRUE(red(0.75f, 0.25f));
    EXPECT_TRUE(red(0.9f, 0.6f));
    EXPECT_FALSE(red(0.6f, 0.9f));
    EXPECT_FALSE(red(0.25f, 0.75f));
    EXPECT_FALSE(red(0.25f, 0.25f));
}

TEST_F(ImGuiPainterTest, ButtonTintsAndAlphaReachThePicture) {
    Show(R"({"name": "Disabled", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.33, 1]},
        {"type": "Image", "color": [1, 1, 1, 1], "fillMethod": "None"},
        {"type": "Button", "interactable": false, "disabledColor": [0, 0, 1, 1]}]},
      {"name": "Glass", "components": [
        {"type": "RectTransform", "anchorMin": [0.33, 0], "anchorMax": [0.66, 1]},
        {"type": "Image", "color": [1, 1, 1, 0.5], "fillMethod": "None"}]})");
    Pixel tinted = At(Width / 6, Height / 2);
    EXPECT_LT(tinted.r, 10);
    EXPECT_GT(tinted.b, 245) << "a disabled button shows its disabled tint";
    Pixel glass = At(Width / 2, Height / 2);
    Pixel sky = At(Width * 5 / 6, Height / 2);
    EXPECT_NEAR(glass.r, (255 + sky.r) / 2, 3) << "half alpha blends halfway to the sky";
}

}  // namespace
}  // namespace crumple::testing
