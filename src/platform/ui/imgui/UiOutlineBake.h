#pragma once

#include <map>
#include <set>
#include <vector>

#include "platform/ui/imgui/UiDrawing.h"

struct ImFontAtlas;

namespace crumple::platform {

/// The pixels of an atlas with outlines baked in under its glyphs.
struct UiOutlinedAtlas {
    std::vector<unsigned char> coverage;  ///< one byte a pixel, tightly packed rows
    int width = 0;
    int height = 0;
};

/// By outline, the characters it goes round.
using UiOutlinesWanted = std::map<UiOutlineKey, std::set<unsigned>>;

/// Bakes `wanted` into the atlas ImGui has just built (its alpha pixels made): for every glyph
/// of each outline's characters, the coverage that the glyph's copies drawn around a circle would
/// leave, in the atlas's free rows below its glyphs or in rows added there. When the atlas
/// grows, ImGui's own texture coordinates are moved to match. Fills `fonts.outlines`.
UiOutlinedAtlas BakeOutlines(ImFontAtlas& atlas, const UiOutlinesWanted& wanted, UiFonts& fonts);

}  // namespace crumple::platform
