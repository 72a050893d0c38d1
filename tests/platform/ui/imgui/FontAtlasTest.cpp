#include <gtest/gtest.h>
#include <imgui.h>

#include <string>

#include "../UiFixture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/imgui/UiDrawDataBuilder.h"

namespace crumple::testing {
namespace {

const ImFont* FontOfSize(float pixels) {
    for (const ImFont* font : ImGui::GetIO().Fonts->Fonts) {
        if (font->FontSize == pixels)
            return font;
    }
    return nullptr;
}

TEST(FontAtlasTest, HoldsWhatTheTextsShowAndGrowsWhenTheyNeedMore) {
    UiFixture ui;
    ui.CopyShippedFonts();
    platform::Scene& scene = ui.Load(R"({"name": "Hud", "components": [{"type": "Canvas"}],
        "children": [
            {"name": "Count", "components": [{"type": "RectTransform"},
                {"type": "Text", "text": "5 / 6", "fontSize": 30}]},
            {"name": "Play", "active": false, "components": [{"type": "RectTransform"},
                {"type": "Text", "text": "PLAY \u25b6", "font": "DejaVu Sans Bold",
                 "fontSize": 90}]},
            {"name": "Face", "active": false, "components": [{"type": "RectTransform"},
                {"type": "Text", "text": "\ud83d\ude00", "fontSize": 20}]}]})");
    platform::UiDrawDataBuilder builder;
    platform::UiDrawDataBuilder::CurrentContext current(builder);
    builder.LoadFonts(ui.assets.Path(), scene.GetEngine().GetLog());
    int uploads = 0;
    platform::UiAtlasUpload upload = [&uploads](const unsigned char* coverage, int width,
                                                int height) {
        EXPECT_NE(coverage, nullptr);
        EXPECT_GT(width * height, 0);
        ++uploads;
        return reinterpret_cast<void*>(1);
    };
    platform::UiAtlasPatch patch = [](int, int, int, int, const unsigned char*) {};
    platform::UiTextureLookup textures = [](const std::string&) -> void* { return nullptr; };
    auto frame = [&] {
        ui.Ui().Layout();
        return builder.Build(scene, 1280, 720, textures, upload, patch) != nullptr;
    };

    ASSERT_TRUE(frame());
    ASSERT_TRUE(frame());
    EXPECT_EQ(uploads, 1) << "texts that stay the same are baked once";
    ASSERT_EQ(ImGui::GetIO().Fonts->Fonts.Size, 1) << "one face at one size is drawn";
    const ImFont* small = FontOfSize(48);
    ASSERT_NE(small, nullptr) << "a 30-pixel text is drawn from the 48-pixel bake";
    for (ImWchar c : {'0', '9', '~', '+', '/', 'Z'})
        EXPECT_NE(small->FindGlyphNoFallback(c), nullptr) << "printable ASCII is always there";
    EXPECT_EQ(small->FindGlyphNoFallback(0x25B6), nullptr) << "no text shows the triangle yet";

    scene.Find("Hud/Play")->SetActive(true);
    ASSERT_TRUE(frame());
    EXPECT_EQ(uploads, 2);
    EXPECT_EQ(ImGui::GetIO().Fonts->Fonts.Size, 2);
    const ImFont* large = FontOfSize(96);
    ASSERT_NE(large, nullptr);
    EXPECT_NE(large->FindGlyphNoFallback(0x25B6), nullptr) << "the new text's triangle is baked";

    // A character beyond what ImGui's glyphs can name is baked once as the replacement mark, not
    // again every frame.
    scene.Find("Hud/Face")->SetActive(true);
    ASSERT_TRUE(frame());
    ASSERT_TRUE(frame());
    EXPECT_EQ(uploads, 3);
    EXPECT_NE(FontOfSize(24), nullptr);
}

TEST(FontAtlasTest, AnOutlineIsBakedIntoItsRoomWhenATextFirstShowsItsCharacter) {
    UiFixture ui;
    ui.CopyShippedFonts();
    platform::Scene& scene = ui.Load(R"({"name": "Hud", "components": [{"type": "Canvas"}],
        "children": [{"name": "Count", "components": [{"type": "RectTransform"},
            {"type": "Text", "text": "5 / 6", "fontSize": 30, "outlineWidth": 4}]}]})");
    platform::UiDrawDataBuilder builder;
    platform::UiDrawDataBuilder::CurrentContext current(builder);
    builder.LoadFonts(ui.assets.Path(), scene.GetEngine().GetLog());
    int uploads = 0, atlasWidth = 0, atlasHeight = 0;
    platform::UiAtlasUpload upload = [&](const unsigned char*, int width, int height) {
        ++uploads;
        atlasWidth = width;
        atlasHeight = height;
        return reinterpret_cast<void*>(1);
    };
    int patches = 0;
    platform::UiAtlasPatch patch = [&](int x, int y, int width, int height,
                                       const unsigned char* coverage) {
        ++patches;
        EXPECT_TRUE(x >= 0 && y >= 0 && x + width <= atlasWidth && y + height <= atlasHeight)
            << "inside the atlas";
        int covered = 0;
        for (int i = 0; i < width * height; ++i)
            covered += coverage[i] > 128 ? 1 : 0;
        EXPECT_GT(covered, 0) << "a glyph's outline";
    };
    platform::UiTextureLookup textures = [](const std::string&) -> void* { return nullptr; };
    auto show = [&](const char* text) {
        scene.Find("Hud/Count")->GetComponent<platform::Text>()->text = text;
        ui.Ui().Layout();
        ASSERT_NE(builder.Build(scene, 1280, 720, textures, upload, patch), nullptr);
    };

    show("5 / 6");
    EXPECT_EQ(uploads, 1);
    EXPECT_EQ(patches, 0) << "the outlines first shown come with the atlas";
    show("5 / 7");
    show("5 / 7");
    EXPECT_EQ(uploads, 1) << "an outline with room for the new figure is not baked afresh";
    EXPECT_EQ(patches, 1) << "only the new figure's outline is baked, once";
    show("6 / 5");
    EXPECT_EQ(patches, 1) << "characters shown before are baked already";
}

}  // namespace
}  // namespace crumple::testing
