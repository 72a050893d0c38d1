#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "platform/ui/Text.h"

struct ImDrawList;
struct ImFont;

namespace crumple::platform {

struct UiElement;

/// The interface's two faces, each baked at a few pixel sizes; a text is drawn from the
/// smallest bake at least as large as it is, so glyphs are only ever scaled down. Only the
/// bakes some text uses are made; the others are null.
struct UiFonts {
    static constexpr std::array<float, 3> BakedSizes = {24, 48, 96};  ///< pixels
    std::array<ImFont*, BakedSizes.size()> regular{};
    std::array<ImFont*, BakedSizes.size()> bold{};

    /// The bake a text of `pixels` is drawn from, by its place in BakedSizes.
    static std::size_t SizeIndex(float pixels);
    ImFont* Pick(FontFace face, float pixels) const;
};

/// The GL texture of an image asset as ImGui names textures, or null when it cannot be had.
using UiTextureLookup = std::function<void*(const std::string& name)>;

/// Adds what one laid-out element shows to `list`: its images (tinted, filled), raw images and
/// texts (aligned, outlined), in the order of its components, faded by its animation and tinted
/// by its button.
void DrawUiElement(ImDrawList& list, const UiElement& element, const UiFonts& fonts,
                   const UiTextureLookup& textures);

}  // namespace crumple::platform
