#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/ui/Text.h"

struct ImDrawList;
struct ImFont;

namespace crumple::platform {

struct UiElement;

/// An outline as the atlas bakes it: around the glyphs of one bake, so wide (in half pixels of
/// the bake).
struct UiOutlineKey {
    FontFace face = FontFace::Regular;
    std::size_t size = 0;  ///< place in UiFonts::BakedSizes
    int halfPixels = 0;

    bool operator<(const UiOutlineKey& o) const {
        return std::tie(face, size, halfPixels) < std::tie(o.face, o.size, o.halfPixels);
    }
};

/// One glyph's outline in the atlas: its quad in pixels of the bake from the glyph's pen
/// position, and where its coverage lies in the atlas. Empty for a glyph that shows nothing.
struct UiOutlineGlyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

/// The interface's two faces, each baked at a few pixel sizes; a text is drawn from the
/// smallest bake at least as large as it is, so glyphs are only ever scaled down. Only the
/// bakes some text uses are made; the others are null.
struct UiFonts {
    static constexpr std::array<float, 3> BakedSizes = {24, 48, 96};  ///< pixels
    std::array<ImFont*, BakedSizes.size()> regular{};
    std::array<ImFont*, BakedSizes.size()> bold{};
    /// The outlines the texts drawn so far need, by glyph index in their bake's font: drawn
    /// once behind a text rather than as copies of it, which a software GL pays dearly for.
    std::map<UiOutlineKey, std::vector<UiOutlineGlyph>> outlines;

    /// The bake a text of `pixels` is drawn from, by its place in BakedSizes.
    static std::size_t SizeIndex(float pixels);
    ImFont* Pick(FontFace face, float pixels) const;
    ImFont* Baked(FontFace face, std::size_t size) const;
    /// The outline a text drawn at `pixelScale` wears; none when it has no outline.
    static std::optional<UiOutlineKey> OutlineOf(const Text& text, float pixelScale);
};

/// The GL texture of an image asset as ImGui names textures, or null when it cannot be had.
using UiTextureLookup = std::function<void*(const std::string& name)>;

/// Adds what one laid-out element shows to `list`: its images (tinted, filled), raw images and
/// texts (aligned, outlined), in the order of its components, faded by its animation and tinted
/// by its button.
void DrawUiElement(ImDrawList& list, const UiElement& element, const UiFonts& fonts,
                   const UiTextureLookup& textures);

}  // namespace crumple::platform
