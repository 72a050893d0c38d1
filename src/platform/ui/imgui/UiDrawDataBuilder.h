#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/ui/imgui/FontFileCheck.h"
#include "platform/ui/imgui/UiDrawing.h"
#include "platform/ui/imgui/UiOutlineBake.h"

struct ImDrawData;
struct ImGuiContext;

namespace crumple::platform {

class Log;
class Scene;
struct UiElement;

/// Asks whatever draws the font atlas for a texture of `width` × `height` texels of no coverage,
/// and returns the id its draw lists name; the old texture is not used again. The atlas's pixels
/// follow in patches (UiAtlasPatch), so that no whole copy of them is ever made on the CPU.
using UiAtlasUpload = std::function<void*(int width, int height)>;

/// Turns a scene's laid-out interface into one frame of Dear ImGui draw data, on the CPU: the
/// part of drawing the interface that every painter shares, whatever draws the lists afterwards.
/// It owns its ImGui context and the font atlas. The atlas holds only what the interface shows:
/// the printable ASCII characters and whatever else its texts contain, at the sizes they are
/// drawn, in the faces they use, with room for the outlines they wear around the characters they
/// may show. It grows (baked again, uploaded again) when a text needs more; an outline is baked
/// into its room (and only that part uploaded) when a text first shows its character.
class UiDrawDataBuilder {
public:
    UiDrawDataBuilder();
    ~UiDrawDataBuilder();
    UiDrawDataBuilder(const UiDrawDataBuilder&) = delete;
    UiDrawDataBuilder& operator=(const UiDrawDataBuilder&) = delete;

    /// Makes the builder's context current while it lives, for the painter's own ImGui calls
    /// (a renderer backend), and puts back the one that was current before.
    class CurrentContext {
    public:
        explicit CurrentContext(UiDrawDataBuilder& builder);
        ~CurrentContext();
        CurrentContext(const CurrentContext&) = delete;
        CurrentContext& operator=(const CurrentContext&) = delete;

    private:
        ImGuiContext* previous_;
    };

    /// Reads both faces from the asset folder, once. A face whose file is missing or damaged is
    /// drawn in the other face, or in ImGui's own font when both are unusable, with a warning
    /// naming the file and the fault, so the interface still reads. Call it with the context
    /// current, before the first Build.
    void LoadFonts(const std::filesystem::path& assetRoot, Log& log);

    /// Lays the interface of `scene` out for a `width` × `height` picture when it was laid out
    /// for another, bakes what its texts need into the atlas when something is missing (a new
    /// texture through `upload`, and its glyphs and outlines through `patch`; or an outline baked
    /// into its room through `patch` alone), and
    /// builds its draw data; null when the scene has no interface. The context must be current
    /// and the fonts loaded. The data lives until the next call.
    ImDrawData* Build(const Scene& scene, int width, int height, const UiTextureLookup& textures,
                      const UiAtlasUpload& upload, const UiAtlasPatch& patch);

private:
    /// What the laid-out texts need that the atlas does not have yet.
    struct NewGlyphs {
        bool atlas = false;     ///< a face, size, character or outline's room: a new bake
        bool outlines = false;  ///< an outline around a character it has room for
    };
    NewGlyphs NoteWantedGlyphs(const std::vector<UiElement>& elements);
    void BakeAtlas(const UiAtlasUpload& upload, const UiAtlasPatch& patch);

    ImGuiContext* context_ = nullptr;
    Log* log_ = nullptr;
    bool fontsLoaded_ = false;
    bool atlasBaked_ = false;
    UiFonts fonts_;
    /// By face, then by baked size: whether a text drawn so far used it.
    std::array<std::array<bool, UiFonts::BakedSizes.size()>, 2> sizesWanted_{};
    /// The outlines texts drawn so far wore, by the characters the atlas has room for around.
    UiOutlinesWanted outlinesWanted_;
    UiOutlinesWanted outlinesShown_;  ///< and by the characters they showed
    UiOutlineAtlas outlines_;
    std::vector<bool> charsWanted_;           ///< by code point, of the Basic Multilingual Plane
    std::vector<std::uint16_t> glyphRanges_;  ///< what the atlas's fonts were baked with
    FontFileBytes fontFiles_[2];  ///< by face; the atlas reads them until it is destroyed
    /// By face: the file its glyphs come from (its own or the other face's), or null for
    /// ImGui's built-in font.
    const FontFileBytes* sources_[2] = {};
};

}  // namespace crumple::platform
