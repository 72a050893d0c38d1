#include "platform/ui/imgui/UiOutlineBake.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace crumple::platform {

namespace {

constexpr float Pi = 3.14159265f;

/// Outlines are baked finer than the bake's pixels: the atlas's filtering then blurs their edge
/// no more than a glyph's own.
constexpr int Detail = 2;

/// Copies of a glyph around the circle an outline is made of: enough to keep a wide one round.
constexpr int Copies = 16;

/// The largest texture side every GL this game runs on takes.
constexpr int MaxTextureSide = 4096;

/// Where a row or column of evenly spaced samples falls between texel centres: the first texel
/// of each pair and the weight of the second, in a run of texels with two empty ones either side.
struct Taps {
    std::vector<int> first;
    std::vector<float> weight;

    /// `count` samples from `start` on, `step` texels apart, over `texels` texels.
    Taps(float start, float step, int count, int texels) {
        for (int n = 0; n < count; ++n) {
            float t = start + step * static_cast<float>(n) - 0.5f + 2;  // in the padded run
            float f = std::floor(t);
            // Both taps of a sample off the glyph land on the empty texels.
            int i = std::clamp(static_cast<int>(f), 0, texels + 2);
            first.push_back(i);
            weight.push_back(f == static_cast<float>(i) ? t - f : 0);
        }
    }
};

/// Coverage of the `tw` × `th` texels of a glyph from `pixels` on (rows `stride` apart) on a grid
/// of `width` × `height` samples `Detail` to a pixel of the bake, from `left`, `top` in pixels off
/// the glyph's corner, bilinear between texel centres, none outside the glyph; into rows
/// `gridStride` apart.
void SampleGlyph(const unsigned char* pixels, int stride, int tw, int th, float pw, float ph,
                 float left, float top, int width, int height, float* grid, int gridStride) {
    // ImGui samples glyphs more finely across than down.
    float perPixelX = pw > 0 ? static_cast<float>(tw) / pw : 1;
    float perPixelY = ph > 0 ? static_cast<float>(th) / ph : 1;
    Taps columns((left + 0.5f / Detail) * perPixelX, perPixelX / Detail, width, tw);
    Taps rows((top + 0.5f / Detail) * perPixelY, perPixelY / Detail, height, th);
    // Each texel row (and two empty ones either side) across the grid's columns.
    std::vector<float> across(static_cast<std::size_t>((th + 4) * width), 0.0f);
    std::vector<float> texels(static_cast<std::size_t>(tw + 4), 0.0f);
    for (int ty = 0; ty < th; ++ty) {
        const unsigned char* source = pixels + static_cast<std::size_t>(ty) * stride;
        for (int tx = 0; tx < tw; ++tx)
            texels[static_cast<std::size_t>(tx + 2)] = static_cast<float>(source[tx]) / 255;
        float* out = &across[static_cast<std::size_t>((ty + 2) * width)];
        for (int i = 0; i < width; ++i) {
            auto t = static_cast<std::size_t>(columns.first[static_cast<std::size_t>(i)]);
            float a = columns.weight[static_cast<std::size_t>(i)];
            out[i] = texels[t] * (1 - a) + texels[t + 1] * a;
        }
    }
    for (int j = 0; j < height; ++j) {
        const float* r0 =
            &across[static_cast<std::size_t>(rows.first[static_cast<std::size_t>(j)] * width)];
        const float* r1 = r0 + width;
        float a = rows.weight[static_cast<std::size_t>(j)];
        float* out = grid + static_cast<std::size_t>(j) * gridStride;
        for (int i = 0; i < width; ++i)
            out[i] = r0[i] * (1 - a) + r1[i] * a;
    }
}

/// The first row below everything ImGui packed.
int UsedRows(const ImFontAtlas& atlas) {
    float used = 0;
    for (const ImFont* font : atlas.Fonts) {
        for (const ImFontGlyph& glyph : font->Glyphs)
            used = std::max(used, glyph.V1 * static_cast<float>(atlas.TexHeight));
    }
    int rows = static_cast<int>(std::ceil(used));
    for (const ImFontAtlasCustomRect& rect : atlas.CustomRects) {
        if (rect.IsPacked())
            rows = std::max(rows, rect.Y + rect.Height);
    }
    return rows;
}

/// ImGui's coordinates for an atlas `width` × `height` instead of the size it was built at.
void MoveTexture(ImFontAtlas& atlas, int width, int height) {
    float fx = static_cast<float>(atlas.TexWidth) / static_cast<float>(width);
    float fy = static_cast<float>(atlas.TexHeight) / static_cast<float>(height);
    for (ImFont* font : atlas.Fonts) {
        for (ImFontGlyph& glyph : font->Glyphs) {
            glyph.U0 *= fx;
            glyph.U1 *= fx;
            glyph.V0 *= fy;
            glyph.V1 *= fy;
        }
    }
    atlas.TexUvWhitePixel.x *= fx;
    atlas.TexUvWhitePixel.y *= fy;
    for (ImVec4& line : atlas.TexUvLines)
        line = {line.x * fx, line.y * fy, line.z * fx, line.w * fy};
    atlas.TexWidth = width;
    atlas.TexHeight = height;
    atlas.TexUvScale = {1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height)};
}

/// Lays `places` out in shelves `width` wide, a sample apart so that filtering keeps to each
/// glyph: first beside ImGui's glyphs (`used` wide and `top` tall) where the atlas is wider than
/// they are, then below them; returns the rows they reach.
template <class Slot>
int Pack(const std::vector<Slot*>& places, int width, int used, int top) {
    bool beside = used < width;
    int left = beside ? used + 1 : 0;
    int x = left, y = beside ? 0 : top, shelf = 0;
    for (Slot* slot : places) {
        Slot& place = *slot;
        if (x + place.width > width) {
            x = left;
            y += shelf + 1;
            shelf = 0;
        }
        if (beside && y + place.height > top) {
            beside = false;
            x = left = 0;
            y = top;
            shelf = 0;
        }
        place.x = x;
        place.y = y;
        x += place.width + 1;
        shelf = std::max(shelf, place.height);
    }
    return y + shelf;
}

}  // namespace

void UiOutlineAtlas::Bake(const Slot& slot, unsigned char* out, int stride) const {
    float radius = static_cast<float>(slot.halfPixels) / 2 * Detail;
    // The glyph on the outline's grid, with a border of nothing as wide as the copies reach, so
    // that a moved copy never reads outside it.
    int border = static_cast<int>(std::ceil(radius)) + 2;
    int width = slot.width + 2 * border, height = slot.height + 2 * border;
    std::vector<float> grid(static_cast<std::size_t>(width * height), 0.0f);
    SampleGlyph(glyphs_ + slot.source, glyphStride_ ? glyphStride_ : slot.sourceWidth,
                slot.sourceWidth, slot.sourceHeight, slot.glyphWidth, slot.glyphHeight, slot.left,
                slot.top, slot.width, slot.height,
                &grid[static_cast<std::size_t>(border * width + border)], width);
    // What the copies leave uncovered, one over the other. Each copy is the grid moved by the
    // same fraction of a sample everywhere, so its filter weights hold for the whole glyph.
    std::vector<float> clear(static_cast<std::size_t>(slot.width * slot.height), 1.0f);
    for (int k = 0; k < Copies; ++k) {
        float a = 2 * Pi * static_cast<float>(k) / Copies;
        float dx = -std::cos(a) * radius, dy = -std::sin(a) * radius;
        float fx = std::floor(dx), fy = std::floor(dy);
        int sx = static_cast<int>(fx), sy = static_cast<int>(fy);
        float ax = dx - fx, ay = dy - fy;
        float w00 = (1 - ax) * (1 - ay), w10 = ax * (1 - ay), w01 = (1 - ax) * ay, w11 = ax * ay;
        for (int j = 0; j < slot.height; ++j) {
            const float* r0 =
                &grid[static_cast<std::size_t>((j + border + sy) * width + border + sx)];
            const float* r1 = r0 + width;
            float* row = &clear[static_cast<std::size_t>(j * slot.width)];
            for (int i = 0; i < slot.width; ++i)
                row[i] *= 1 - (r0[i] * w00 + r0[i + 1] * w10 + r1[i] * w01 + r1[i + 1] * w11);
        }
    }
    for (int j = 0; j < slot.height; ++j) {
        unsigned char* row = out + static_cast<std::size_t>(j) * stride;
        const float* shown = &clear[static_cast<std::size_t>(j * slot.width)];
        for (int i = 0; i < slot.width; ++i)
            row[i] = static_cast<unsigned char>(std::clamp(1 - shown[i], 0.0f, 1.0f) * 255 + 0.5f);
    }
}

template <class Visit>
void UiOutlineAtlas::ForEachUnbaked(const UiOutlinesWanted& shown, const Visit& visit) {
    for (const auto& [key, chars] : shown) {
        auto outline = outlines_.find(key);
        if (outline == outlines_.end())
            continue;
        const ImFont& font = *outline->second.font;
        for (unsigned c : chars) {
            const ImFontGlyph* found = font.FindGlyph(static_cast<ImWchar>(c));
            if (!found)
                continue;
            auto slot = outline->second.slots.find(static_cast<int>(found - font.Glyphs.Data));
            if (slot == outline->second.slots.end() || slot->second.baked)
                continue;
            visit(slot->second);
            slot->second.baked = true;
            --unbaked_;
        }
    }
}

UiAtlasSize UiOutlineAtlas::Build(ImFontAtlas& atlas, const UiOutlinesWanted& room,
                                  UiFonts& fonts) {
    UiAtlasSize out;
    out.width = atlas.TexWidth;
    fonts.outlines.clear();
    outlines_.clear();
    keptGlyphs_ = {};
    glyphs_ = atlas.TexPixelsAlpha8;
    glyphStride_ = atlas.TexWidth;
    auto w = static_cast<float>(atlas.TexWidth), h = static_cast<float>(atlas.TexHeight);
    std::vector<Slot*> places;
    std::vector<UiOutlineGlyph*> quads;
    for (const auto& [key, chars] : room) {
        const ImFont* font = fonts.Baked(key.face, key.size);
        if (!font)
            continue;
        std::vector<UiOutlineGlyph>& outline = fonts.outlines[key];
        outline.resize(static_cast<std::size_t>(font->Glyphs.Size));
        Outline& mine = outlines_[key];
        mine.font = font;
        // The copies reach the radius out, and their filtering a pixel further.
        float margin = std::ceil(static_cast<float>(key.halfPixels) / 2) + 2;
        for (unsigned c : chars) {
            const ImFontGlyph* found = font->FindGlyph(static_cast<ImWchar>(c));
            auto g = found ? static_cast<std::size_t>(found - font->Glyphs.Data) : 0;
            // Nothing to see, or a character drawn with a fallback glyph already laid out.
            if (!found || !found->Visible || outline[g].x1 > outline[g].x0)
                continue;
            const ImFontGlyph& glyph = *found;
            Slot slot;
            slot.width = static_cast<int>(std::ceil(glyph.X1 - glyph.X0) + 2 * margin) * Detail;
            slot.height = static_cast<int>(std::ceil(glyph.Y1 - glyph.Y0) + 2 * margin) * Detail;
            // No atlas is that narrow; were it, the text would show without this outline.
            if (slot.width > out.width)
                continue;
            UiOutlineGlyph& quad = outline[g];
            quad.x0 = glyph.X0 - margin;
            quad.y0 = glyph.Y0 - margin;
            quad.x1 = quad.x0 + static_cast<float>(slot.width / Detail);
            quad.y1 = quad.y0 + static_cast<float>(slot.height / Detail);
            slot.left = quad.x0 - glyph.X0;
            slot.top = quad.y0 - glyph.Y0;
            int sourceX = static_cast<int>(std::lround(glyph.U0 * w));
            int sourceY = static_cast<int>(std::lround(glyph.V0 * h));
            slot.source = static_cast<std::size_t>(sourceY) * glyphStride_ + sourceX;
            slot.sourceWidth = static_cast<int>(std::lround(glyph.U1 * w)) - sourceX;
            slot.sourceHeight = static_cast<int>(std::lround(glyph.V1 * h)) - sourceY;
            slot.glyphWidth = glyph.X1 - glyph.X0;
            slot.glyphHeight = glyph.Y1 - glyph.Y0;
            slot.halfPixels = key.halfPixels;
            places.push_back(&mine.slots.emplace(static_cast<int>(g), slot).first->second);
            quads.push_back(&quad);
        }
    }
    // Along the free rows below ImGui's glyphs; a wider atlas when that would make it taller than
    // the textures every GL takes (WebGL on a phone among them).
    int builtWidth = atlas.TexWidth, builtRows = atlas.TexHeight;
    int top = UsedRows(atlas) + 1;
    int rows = Pack(places, out.width, builtWidth, top);
    while (rows > MaxTextureSide && out.width * 2 <= MaxTextureSide) {
        out.width *= 2;
        rows = Pack(places, out.width, builtWidth, top);
    }
    out.height = std::max(builtRows, places.empty() ? 0 : rows);
    unbaked_ = places.size();
    if (out.width != builtWidth || out.height != builtRows)
        MoveTexture(atlas, out.width, out.height);
    float fw = static_cast<float>(out.width), fh = static_cast<float>(out.height);
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Slot& place = *places[i];
        quads[i]->u0 = static_cast<float>(place.x) / fw;
        quads[i]->v0 = static_cast<float>(place.y) / fh;
        quads[i]->u1 = static_cast<float>(place.x + place.width) / fw;
        quads[i]->v1 = static_cast<float>(place.y + place.height) / fh;
    }
    return out;
}

void UiOutlineAtlas::BakeShown(const UiOutlinesWanted& shown, const UiAtlasPatch& patch) {
    std::vector<unsigned char> pixels;
    ForEachUnbaked(shown, [&](Slot& slot) {
        pixels.assign(static_cast<std::size_t>(slot.width) * slot.height, 0);
        Bake(slot, pixels.data(), slot.width);
        patch(slot.x, slot.y, slot.width, slot.height, pixels.data());
    });
    if (unbaked_ == 0 && glyphStride_ == 0) {
        keptGlyphs_ = {};
        glyphs_ = nullptr;
    }
}

void UiOutlineAtlas::KeepGlyphs() {
    if (glyphStride_ == 0)
        return;
    // Outlines of one face and size at different widths go round the same glyphs: one copy each.
    std::map<std::size_t, std::size_t> kept;
    std::size_t bytes = 0;
    for (auto& [key, outline] : outlines_) {
        for (auto& [index, slot] : outline.slots) {
            if (!slot.baked && kept.emplace(slot.source, bytes).second)
                bytes += static_cast<std::size_t>(slot.sourceWidth) * slot.sourceHeight;
        }
    }
    keptGlyphs_.resize(bytes);
    for (auto& [key, outline] : outlines_) {
        for (auto& [index, slot] : outline.slots) {
            if (slot.baked)
                continue;
            std::size_t at = kept[slot.source];
            unsigned char* to = keptGlyphs_.data() + at;
            for (int row = 0; row < slot.sourceHeight; ++row) {
                std::memcpy(to + static_cast<std::size_t>(row) * slot.sourceWidth,
                            glyphs_ + slot.source + static_cast<std::size_t>(row) * glyphStride_,
                            static_cast<std::size_t>(slot.sourceWidth));
            }
            slot.source = at;
        }
    }
    glyphStride_ = 0;
    glyphs_ = keptGlyphs_.empty() ? nullptr : keptGlyphs_.data();
}

}  // namespace crumple::platform
