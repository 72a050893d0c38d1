/*
 * Checks which font sizes and characters the draw data builder bakes into ImGui's atlas, and when
 * it makes a new texture rather than patching the one it has. Each frame lays out the interface
 * and then calls Build, which reports its texture work through two callbacks, so no graphics
 * context is needed. The first test counts whole uploads as texts appear; the second keeps a copy
 * of the texture to see where outlines land. The builder's ImGui context has to be current while
 * the fonts are loaded, built and inspected.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../UiFixture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/imgui/UiDrawDataBuilder.h"

namespace crumple::testing {
namespace {

// Searches the atlas of the current ImGui context and returns null if that size was not baked.
// Exact comparison works because the sizes asked for are whole numbers that a float holds exactly.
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
    // Play and Face start inactive, so their faces, sizes and characters must not be baked until
    // the test turns them on.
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
    // Runs once for each texture made, so the count tells how often the atlas was baked anew.
    platform::UiAtlasUpload upload = [&uploads](int width, int height) {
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

    // The second frame shows the same texts and must find everything baked already, leaving the
    // count at 1.
    ASSERT_TRUE(frame());
    ASSERT_TRUE(frame());
    EXPECT_EQ(uploads, 1) << "texts that stay the same are baked once";
    ASSERT_EQ(ImGui::GetIO().Fonts->Fonts.Size, 1) << "one face at one size is drawn";
    const ImFont* small = FontOfSize(48);
    ASSERT_NE(small, nullptr) << "a 30-pixel text is drawn from the 48-pixel bake";
    for (ImWchar c : {'0', '9', '~', '+', '/', 'Z'})
        EXPECT_NE(small->FindGlyphNoFallback(c), nullptr) << "printable ASCII is always there";
    EXPECT_EQ(small->FindGlyphNoFallback(0x25B6), nullptr) << "no text shows the triangle yet";

    // This text brings a second face, a larger size and a new character together. One new upload
    // must cover them all, and the 48-pixel bake stays beside the 96-pixel one, making two fonts.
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
    // Two frames again: a character that still counted as not baked after the first would cause a
    // fourth upload in the second.
    ASSERT_TRUE(frame());
    ASSERT_TRUE(frame());
    EXPECT_EQ(uploads, 3);
    EXPECT_NE(FontOfSize(24), nullptr);
}

/// The font atlas's texture as the builder writes it: made empty, then patched.
struct AtlasTexture {
    // The coverage holds one byte a texel, row after row, width times height in all.
    struct Patch {
        int x, y, width, height;
        std::vector<unsigned char> coverage;
    };
    int width = 0, height = 0;
    std::vector<unsigned char> texels;
    std::vector<Patch> patches;  ///< since the texture was made

    // Rows lie one after another, a byte a texel: in a texture 4 wide, x 1, y 2 is byte 9. The
    // position is not checked, so callers must stay inside the texture.
    int Coverage(int x, int y) const {
        return texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    /// Whether each patch still lies in the texture as it was written, none over another.
    bool PatchesKept(std::size_t first) const {
        // Later patches overwrite earlier ones in the texels, so if one lands on another with
        // different bytes, the earlier patch no longer matches its own copy and the answer is
        // false.
        for (std::size_t p = first; p < patches.size(); ++p) {
            const Patch& patch = patches[p];
            for (int j = 0; j < patch.height; ++j) {
                for (int i = 0; i < patch.width; ++i) {
                    if (Coverage(patch.x + i, patch.y + j) !=
                        patch.coverage[static_cast<std::size_t>(j * patch.width + i)])
                        return false;
                }
            }
        }
        return true;
    }
};

TEST(FontAtlasTest, AnOutlineIsBakedIntoItsRoomWhenATextFirstShowsItsCharacter) {
    UiFixture ui;
    ui.CopyShippedFonts();
    platform::Scene& scene = ui.Load(R"({"name": "Hud", "components": [{"type": "Canvas"}],
        "children": [{"name": "Count", "components": [{"type": "RectTransform"},
            {"type": "Text", "text": "5 / 6", "fontSize": 30, "outlineWidth": 4}]}]})");
    platform::UiDrawDataBuilder builder;
    platform::UiDrawDataBuilder::CurrentContext current(builder);
    builder.LoadFonts(ui.assets.Path(), scene.GetEngine().GetLog());
    int uploads = 0;
    AtlasTexture texture;
    // A new texture starts with zeroed texels and an empty patch list, so patch counts begin again
    // at each upload.
    platform::UiAtlasUpload upload = [&](int width, int height) {
        ++uploads;
        texture = {width,
                   height,
                   std::vector<unsigned char>(static_cast<std::size_t>(width) * height, 0),
                   {}};
        return reinterpret_cast<void*>(1);
    };
    platform::UiAtlasPatch patch = [&](int x, int y, int width, int height,
                                       const unsigned char* coverage) {
        // A failed assertion here leaves only this callback, before the copy below could write
        // outside the texels.
        ASSERT_TRUE(x >= 0 && y >= 0 && x + width <= texture.width && y + height <= texture.height)
            << "inside the atlas";
        texture.patches.push_back({x, y, width, height, {coverage, coverage + width * height}});
        // Copied a row at a time because the rows are spaced differently: width bytes apart in the
        // patch, texture.width apart in the texture.
        for (int j = 0; j < height; ++j)
            std::copy_n(coverage + j * width, width,
                        &texture.texels[static_cast<std::size_t>((y + j) * texture.width + x)]);
    };
    platform::UiTextureLookup textures = [](const std::string&) -> void* { return nullptr; };
    // Changes the text of the same object and builds with the same builder, so what earlier texts
    // baked is still there for later ones.
    auto show = [&](const char* text) {
        scene.Find("Hud/Count")->GetComponent<platform::Text>()->text = text;
        ui.Ui().Layout();
        ASSERT_NE(builder.Build(scene, 1280, 720, textures, upload, patch), nullptr);
    };
    // Outlines are patched one glyph at a time; ImGui's glyphs come in one patch of their own.
    auto outlinePatches = [&] { return texture.patches.size() - 1; };

    // Three of the characters are visible, 5, / and 6; the space has no outline, hence three
    // patches.
    show("5 / 6");
    EXPECT_EQ(uploads, 1);
    EXPECT_EQ(outlinePatches(), 3u) << "the outlines first shown come with the atlas";
    EXPECT_TRUE(texture.PatchesKept(0)) << "no outline over another or over ImGui's glyphs";
    // ImGui's glyphs land where its coordinates, moved for the outlines' room, point.
    const ImFont* font = FontOfSize(48);
    ASSERT_NE(font, nullptr);
    const ImFontGlyph* five = font->FindGlyphNoFallback('5');
    ASSERT_NE(five, nullptr);
    // ImGui gives glyph corners as fractions of the texture, so they are multiplied by its size to
    // get texels: a U0 of 0.25 in a texture 512 wide is column 128. At least one strongly covered
    // texel there shows that the coordinates point at ink.
    int covered = 0;
    for (int y = static_cast<int>(five->V0 * static_cast<float>(texture.height));
         y < static_cast<int>(five->V1 * static_cast<float>(texture.height)); ++y) {
        for (int x = static_cast<int>(five->U0 * static_cast<float>(texture.width));
             x < static_cast<int>(five->U1 * static_cast<float>(texture.width)); ++x)
            covered += texture.Coverage(x, y) > 128 ? 1 : 0;
    }
    EXPECT_GT(covered, 0) << "the glyph of '5'";
    // Starts at 1 because patch 0 holds ImGui's own glyphs.
    for (std::size_t p = 1; p < texture.patches.size(); ++p) {
        const AtlasTexture::Patch& outline = texture.patches[p];
        EXPECT_GT(std::count_if(outline.coverage.begin(), outline.coverage.end(),
                                [](unsigned char c) { return c > 128; }),
                  0)
            << "a glyph's outline";
    }

    // Only the 7 is new, taking three outlines to four. Showing the text twice would make it five
    // if the outline were baked on every frame.
    show("5 / 7");
    show("5 / 7");
    EXPECT_EQ(uploads, 1) << "an outline with room for the new figure is not baked afresh";
    EXPECT_EQ(outlinePatches(), 4u) << "only the new figure's outline is baked, once";
    EXPECT_TRUE(texture.PatchesKept(0)) << "the new outline keeps to its room";
    show("6 / 5");
    EXPECT_EQ(outlinePatches(), 4u) << "characters shown before are baked already";
}

}  // namespace
}  // namespace crumple::testing
