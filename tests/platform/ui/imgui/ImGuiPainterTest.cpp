/*
 * Draws interfaces offscreen through OpenGL and OpenGL ES and checks the pixels read back: fills,
 * tints, blending, glyphs and their outlines. In the parameterized tests SetUp joins renderer,
 * painter and app, Show loads a canvas and stores one frame's picture, and At and Count examine
 * it. Tests that compare two pictures give each its own renderer and fixture, so that no font
 * atlas is shared between them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "../UiFixture.h"
#include "platform/render/RenderError.h"
#include "platform/render/offscreen/OffscreenRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/imgui/ImGuiPainter.h"
#include "support/SkipWithoutOffscreen.h"

namespace crumple::testing {
namespace {

using Api = platform::OffscreenRenderer::Api;

/// The interface drawn over an offscreen picture of a scene with no camera (plain sky), on
/// desktop OpenGL and on OpenGL ES 3.0 as phones and browsers have it.
class ImGuiPainterTest : public ::testing::TestWithParam<Api> {
protected:
    // A quarter of the 1280 by 720 reference screen each way, so a fontSize of 300 comes out 75
    // pixels high.
    static constexpr int Width = 320, Height = 180;

    void SetUp() override {
        try {
            renderer = std::make_unique<platform::OffscreenRenderer>(Width, Height, GetParam());
        } catch (const platform::RenderError& e) {
            CRUMPLE_SKIP_WITHOUT_OFFSCREEN(e.what());
        }
        ui.CopyShippedFonts();
        renderer->SetOverlay(std::make_unique<platform::ImGuiPainter>(ui.assets.Path()));
        ui.app.app.SetRenderBackend(renderer.get());
    }
    // The renderer is declared after the fixture's app and destroyed before it, so the app must
    // let go of it here. GoogleTest also calls this when SetUp skips, and clearing the backend
    // does no harm then.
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
        // The limits leave some room for blending and rounding, so a pixel need not be exactly
        // 255, 0, 0 to count.
        bool IsRed() const { return r > 200 && g < 40 && b < 40; }
        bool IsWhite() const { return r > 200 && g > 200 && b > 200; }
    };
    Pixel At(int x, int y) const {
        // Four bytes a pixel, row after row: x 1, y 2 starts at byte (2 * 320 + 1) * 4 = 2564. The
        // position is not checked, so callers must keep it inside the picture.
        const auto* p = &picture.rgba[(static_cast<std::size_t>(y) * Width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // Counts the pixels that pass the test from x0, y0 up to but not including x1, y1; an empty or
    // reversed range gives 0.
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

TEST_P(ImGuiPainterTest, AHalfFilledBarCoversTheLeftHalfAndATextDrawsItsGlyphs) {
    Show(std::string(HalfBar) + R"(, {"name": "Label", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1]},
        {"type": "Text", "text": "88", "font": "DejaVu Sans Bold", "fontSize": 300,
         "color": [1, 1, 1, 1], "outlineWidth": 6, "outlineColor": [0, 0, 0, 1]}]})");
    // Columns 159 and 160, where the bar ends, are left out of both counts, so a blended edge does
    // not matter. The left count covers columns 0 to 158 and must be 159 * 180 = 28620.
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

TEST_P(ImGuiPainterTest, ARadialFillSweepsClockwiseFromTwelve) {
    Show(R"({"name": "Dial", "components": [{"type": "RectTransform"},
        {"type": "Image", "color": [1, 0, 0, 1], "fillMethod": "Radial", "fillAmount": 0.375}]})");
    // Three eighths of a turn: the top right quarter and the upper half of the bottom right.
    auto red = [this](float fx, float fy) {
        return At(static_cast<int>(fx * Width), static_cast<int>(fy * Height)).IsRed();
    };
    // The fill ends 135 degrees from twelve. The second point is pixel 288, 108, about 98 degrees
    // round from the centre, and is filled; the third is 192, 162, about 156 degrees, and is not.
    // The last two lie in the left half, past 180 degrees.
    EXPECT_TRUE(red(0.75f, 0.25f));
    EXPECT_TRUE(red(0.9f, 0.6f));
    EXPECT_FALSE(red(0.6f, 0.9f));
    EXPECT_FALSE(red(0.25f, 0.75f));
    EXPECT_FALSE(red(0.25f, 0.25f));
}

TEST_P(ImGuiPainterTest, ButtonTintsAndAlphaReachThePicture) {
    Show(R"({"name": "Disabled", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.33, 1]},
        {"type": "Image", "color": [1, 1, 1, 1], "fillMethod": "None"},
        {"type": "Button", "interactable": false, "disabledColor": [0, 0, 1, 1]}]},
      {"name": "Glass", "components": [
        {"type": "RectTransform", "anchorMin": [0.33, 0], "anchorMax": [0.66, 1]},
        {"type": "Image", "color": [1, 1, 1, 0.5], "fillMethod": "None"}]})");
    // Samples the middle of the first third, where the white image multiplied by the blue tint
    // leaves only blue.
    Pixel tinted = At(Width / 6, Height / 2);
    EXPECT_LT(tinted.r, 10);
    EXPECT_GT(tinted.b, 245) << "a disabled button shows its disabled tint";
    Pixel glass = At(Width / 2, Height / 2);
    // Read at the same height as the glass, so the two compare like with like. With a sky red of
    // 135, the glass should be (255 + 135) / 2 = 195, give or take 3.
    Pixel sky = At(Width * 5 / 6, Height / 2);
    EXPECT_NEAR(glass.r, (255 + sky.r) / 2, 3) << "half alpha blends halfway to the sky";
}

/// How far the dark outline reaches out from a white glyph, in whole pixels, on each side.
struct OutlineReach {
    int left = 0, right = 0, top = 0, bottom = 0;
};

struct OutlineCase {
    const char* name;
    int fontSize, outlineWidth;  ///< reference pixels, a quarter of a pixel each on this screen
};

TEST_P(ImGuiPainterTest, AnOutlineSurroundsItsGlyphEvenlyOnEverySide) {
    // Side by side, each in its sixth of the screen. The ones from the smaller bake take more
    // room in the atlas than ImGui left free, and more than the tallest texture every GL takes:
    // it grows, and widens.
    const OutlineCase cases[] = {
        {"thin, from a smaller bake", 160, 6},
        {"wider, from the same bake", 160, 8},
        {"wider still", 160, 10},
        {"wider again", 160, 12},
        {"wide, from the same bake", 160, 14},
        {"wide, from the largest bake", 240, 12},
    };
    // Has to match the number of cases above, since both loops use the part as an index into them.
    constexpr int Parts = 6;
    std::string labels;
    for (int part = 0; part < Parts; ++part) {
        float from = static_cast<float>(part) / Parts, to = static_cast<float>(part + 1) / Parts;
        labels += std::string(part ? ", " : "") + R"({"name": "Label)" + std::to_string(part) +
                  R"(", "components": [{"type": "RectTransform", "anchorMin": [)" +
                  std::to_string(from) + R"(, 0], "anchorMax": [)" + std::to_string(to) +
                  R"(, 1]},
            {"type": "Text", "text": "I", "font": "DejaVu Sans Bold", "fontSize": )" +
                  std::to_string(cases[part].fontSize) +
                  R"(, "color": [1, 1, 1, 1], "outlineWidth": )" +
                  std::to_string(cases[part].outlineWidth) + R"(, "outlineColor": [0, 0, 0, 1]}]})";
    }
    Show(labels);
    auto dark = [this](int x, int y) {
        Pixel p = At(x, y);
        return p.r + p.g + p.b < 120;
    };
    for (int part = 0; part < Parts; ++part) {
        const OutlineCase& c = cases[part];
        SCOPED_TRACE(c.name);
        // The same sixths as the anchors, in whole pixels: part 1 covers columns 53 to 105.
        int left = part * Width / Parts, right = (part + 1) * Width / Parts;
        // The box starts inside out, so the first white pixel sets all four sides. If none is
        // found, x1 - x0 stays negative and the assertion below stops the test.
        int x0 = right, y0 = Height, x1 = -1, y1 = -1;
        for (int y = 0; y < Height; ++y) {
            for (int x = left; x < right; ++x) {
                // Whiter than the sky.
                if (Pixel p = At(x, y); p.r > 245 && p.g > 245 && p.b > 245) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
            }
        }
        ASSERT_GT(x1 - x0, 2) << "the glyph shows";
        // The outlines baked into the atlas grow it: the glyph is still read from its own place.
        EXPECT_GT(y1 - y0, 3 * (x1 - x0)) << "an upright bar";
        // Leaves out the outermost pixels on each side, which smoothing may grey. With x0 at 70
        // and x1 at 76, columns 71 to 75 are counted, which is x1 - x0 - 1 = 5.
        int solid = Count(x0 + 1, y0 + 1, x1, y1, [](Pixel p) { return p.IsWhite(); });
        EXPECT_EQ(solid, (x1 - x0 - 1) * (y1 - y0 - 1)) << "and a solid one";
        // From the glyph's edge, past the one pixel its own smoothing greys.
        auto run = [&](int x, int y, int dx, int dy) {
            if (!dark(x, y))
                x += dx, y += dy;
            int n = 0;
            // The bounds are tested before dark, because At does not check its position. They also
            // keep the count inside this label's own strip.
            for (; x >= left && y >= 0 && x < right && y < Height && dark(x, y); x += dx, y += dy)
                ++n;
            return n;
        };
        // Measured from the middle of each side, away from the corners.
        int cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        OutlineReach reach{run(x0 - 1, cy, -1, 0), run(x1 + 1, cy, 1, 0), run(cx, y0 - 1, 0, -1),
                           run(cx, y1 + 1, 0, 1)};
        // A width of 6 is 1.5 pixels, so a side may show at most 2 dark ones; 14 is 3.5 pixels and
        // allows 4. The extra pixel makes room for edges that fall between pixels.
        float width = static_cast<float>(c.outlineWidth) / 4;
        for (int side : {reach.left, reach.right, reach.top, reach.bottom}) {
            EXPECT_GE(side, 1) << "a dark rim on every side";
            EXPECT_LE(static_cast<float>(side), width + 1) << "no wider than the outline";
        }
        EXPECT_LE(std::abs(reach.left - reach.right), 1) << "centred across the glyph";
        EXPECT_LE(std::abs(reach.top - reach.bottom), 1) << "centred down the glyph";
    }
}

TEST_P(ImGuiPainterTest, AnOutlinedTextShownLaterLooksAsIfShownFromTheStart) {
    // Outlines are baked as their characters first show: one baked into the atlas after it was
    // uploaded must look the same as one baked with it.
    auto paint = [this](std::initializer_list<const char*> texts) {
        // Each call has its own renderer, fixture and atlas, so only the texts passed in decide
        // what is baked and in which order.
        auto painter = std::make_unique<platform::OffscreenRenderer>(Width, Height, GetParam());
        UiFixture fresh;
        fresh.CopyShippedFonts();
        painter->SetOverlay(std::make_unique<platform::ImGuiPainter>(fresh.assets.Path()));
        fresh.app.app.SetRenderBackend(painter.get());
        platform::Scene& scene = fresh.Load(R"({"name": "Hud", "components": [{"type": "Canvas"}],
            "children": [{"name": "Label", "components": [{"type": "RectTransform"},
                {"type": "Text", "text": "", "fontSize": 130, "color": [1, 1, 1, 1],
                 "outlineWidth": 10, "outlineColor": [0, 0, 0, 1]}]}]})");
        for (const char* text : texts) {
            scene.Find("Hud/Label")->GetComponent<platform::Text>()->text = text;
            fresh.app.Frames(1);
        }
        // Detaches the app before both are destroyed; the picture of the last frame can still be
        // read from the renderer afterwards.
        fresh.app.app.SetRenderBackend(nullptr);
        return painter->ReadPixels();
    };
    // Here H is baked in the second frame and g and 7 in the third, while the other run bakes all
    // three at once. Both end on the same text, so any difference comes from the atlas.
    platform::Texture later = paint({"1", "H1", "Hg7"});
    platform::Texture first = paint({"Hg7"});
    // Count reads the fixture's stored picture, so the one to examine is put there. This check
    // keeps two blank pictures from passing as equal.
    picture = first;
    EXPECT_GT(Count(0, 0, Width, Height, [](Pixel p) { return p.r + p.g + p.b < 60; }), 500)
        << "the text is outlined";
    ASSERT_EQ(later.rgba.size(), first.rgba.size());
    EXPECT_TRUE(later.rgba == first.rgba) << "the same picture";
}

/// One picture of a canvas with text, a radial dial and a translucent panel, through a context.
platform::Texture PaintCanvas(Api api) {
    // Throws RenderError if the context cannot be made, which the caller turns into a skip.
    // Renderer and fixture last only for this call, so the two pictures share nothing.
    auto renderer = std::make_unique<platform::OffscreenRenderer>(320, 180, api);
    UiFixture ui;
    renderer->SetOverlay(std::make_unique<platform::ImGuiPainter>(ui.assets.Path()));
    ui.app.app.SetRenderBackend(renderer.get());
    ui.Load(R"({"name": "Hud", "components": [{"type": "Canvas"}], "children": [
      {"name": "Dial", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.4, 1]},
        {"type": "Image", "color": [1, 0.5, 0, 1], "fillMethod": "Radial", "fillAmount": 0.6}]},
      {"name": "Panel", "components": [
        {"type": "RectTransform", "anchorMin": [0.4, 0.5], "anchorMax": [1, 1]},
        {"type": "Image", "color": [0, 0, 0, 0.5], "fillMethod": "None"}]},
      {"name": "Title", "components": [
        {"type": "RectTransform", "anchorMin": [0.4, 0], "anchorMax": [1, 1]},
        {"type": "Text", "text": "YOU WIN", "font": "DejaVu Sans Bold", "fontSize": 90,
         "color": [1, 1, 1, 1], "outlineWidth": 4, "outlineColor": [0, 0, 0, 1]}]}]})");
    ui.app.Frames(1);
    ui.app.app.SetRenderBackend(nullptr);
    return renderer->ReadPixels();
}

TEST(ImGuiPainterEsTest, TheInterfaceLooksTheSameOnOpenGlEsAsOnDesktopOpenGl) {
    platform::Texture desktop, es;
    try {
        desktop = PaintCanvas(Api::OpenGl);
        es = PaintCanvas(Api::OpenGlEs);
    } catch (const platform::RenderError& e) {
        GTEST_SKIP() << e.what();
    }
    ASSERT_EQ(desktop.rgba.size(), es.rgba.size());
    // A pixel differs if its worst colour channel is off by more than 8; alpha is not compared. Of
    // 320 * 180 = 57600 pixels fewer than 288 may differ, which allows for small rounding
    // differences along edges.
    std::size_t differing = 0, pixels = desktop.rgba.size() / 4;
    for (std::size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(desktop.rgba[i * 4 + c] - es.rgba[i * 4 + c]));
        differing += worst > 8 ? 1 : 0;
    }
    EXPECT_LT(differing, pixels / 200) << differing << " of " << pixels << " pixels differ";
}

// Runs every parameterized test once for each context. The function supplies the last part of the
// test's name, where GoogleTest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Contexts, ImGuiPainterTest, ::testing::Values(Api::OpenGl, Api::OpenGlEs),
                         [](const ::testing::TestParamInfo<Api>& param) {
                             return param.param == Api::OpenGl ? "OpenGl" : "OpenGlEs";
                         });

}  // namespace
}  // namespace crumple::testing
