#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "platform/ui/imgui/UiDrawing.h"

struct ImFontAtlas;

namespace crumple::platform {

/// The size of an atlas with room for outlines under its glyphs, in texels.
struct UiAtlasSize {
    int width = 0;
    int height = 0;
};

/// By outline, the characters it goes round.
using UiOutlinesWanted = std::map<UiOutlineKey, std::set<unsigned>>;

/// Hands a part of the atlas baked after it was uploaded (`width` × `height` bytes of coverage,
/// tightly packed rows) to whatever draws it, to be written at `x`, `y` into the atlas's texture.
using UiAtlasPatch =
    std::function<void(int x, int y, int width, int height, const unsigned char* coverage)>;

/// The outlines baked into the atlas ImGui builds, under its glyphs. Room is laid out for every
/// character an outline may go round, but a glyph's outline is baked only once a text shows it:
/// most are never shown, and baking them all would hold up the first frame. One baked later
/// lands where it would have been from the start, so the picture is the same either way.
class UiOutlineAtlas {
public:
    /// Lays `room` out in the atlas ImGui has just built (its alpha pixels made), in the atlas's
    /// free rows below its glyphs or in rows added there, and returns the atlas's new size. When
    /// the atlas grows, ImGui's own texture coordinates are moved to match. Fills
    /// `fonts.outlines`. The outlines' glyphs are read from ImGui's pixels until KeepGlyphs.
    UiAtlasSize Build(ImFontAtlas& atlas, const UiOutlinesWanted& room, UiFonts& fonts);

    /// Bakes the outlines of `shown` that have room but no pixels yet, sending each through
    /// `patch`: for every glyph of their characters, the coverage that the glyph's copies drawn
    /// around a circle would leave. A character without room is left out: the atlas must be
    /// built again for it.
    void BakeShown(const UiOutlinesWanted& shown, const UiAtlasPatch& patch);

    /// Copies the glyphs of the outlines not baked yet out of ImGui's pixels, which may go then.
    /// Only those glyphs are kept, and only while an outline is still to be baked from them.
    void KeepGlyphs();

private:
    /// One glyph's outline: where the glyph lies among the kept pixels, and where its outline
    /// goes in the atlas.
    struct Slot {
        std::size_t source = 0;  ///< where the glyph's top left texel lies in the glyphs' pixels
        int sourceWidth = 0, sourceHeight = 0;  ///< texels
        float glyphWidth = 0, glyphHeight = 0;  ///< its quad, in pixels of the bake
        float left = 0, top = 0;                ///< the outline's corner off the glyph's, in pixels
        int halfPixels = 0;
        int x = 0, y = 0, width = 0, height = 0;  ///< in the atlas, in texels
        bool baked = false;
    };
    /// An outline's slots by the glyph's index in its font, and the font that finds them.
    struct Outline {
        const ImFont* font = nullptr;
        std::map<int, Slot> slots;
    };

    /// Bakes `slot` into rows `stride` apart from `out` on.
    void Bake(const Slot& slot, unsigned char* out, int stride) const;
    /// Calls `visit` with the slot of each character of `shown` that has one and is not baked
    /// yet, and marks it baked.
    template <class Visit>
    void ForEachUnbaked(const UiOutlinesWanted& shown, const Visit& visit);

    std::map<UiOutlineKey, Outline> outlines_;
    /// The glyphs' pixels: ImGui's atlas until KeepGlyphs, then the kept copy, each glyph's
    /// tightly packed rows one after the other.
    const unsigned char* glyphs_ = nullptr;
    int glyphStride_ = 0;  ///< between rows of ImGui's atlas; 0 once kept (a glyph's width)
    std::vector<unsigned char> keptGlyphs_;
    std::size_t unbaked_ = 0;  ///< slots still without their outline
};

}  // namespace crumple::platform
