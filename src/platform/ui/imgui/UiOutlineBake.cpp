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

/// The atlas's coverage of `glyph` on a grid of `width` × `height` samples `Detail` to a pixel
/// of the bake, from `left`, `top` in pixels off the glyph's corner, bilinear between texel
/// centres, none outside the glyph; into rows `stride` apart.
void SampleGlyph(const ImFontAtlas& atlas, const ImFontGlyph& glyph, float left, float top,
                 int width, int height, float* grid, int stride) {
    auto w = static_cast<float>(atlas.TexWidth), h = static_cast<float>(atlas.TexHeight);
    int x0 = static_cast<int>(std::lround(glyph.U0 * w));
    int x1 = static_cast<int>(std::lround(glyph.U1 * w));
    int y0 = static_cast<int>(std::lround(glyph.V0 * h));
    int y1 = static_cast<int>(std::lround(glyph.V1 * h));
    int tw = x1 - x0, th = y1 - y0;
    // ImGui samples glyphs more finely across than down.
    float pw = glyph.X1 - glyph.X0, ph = glyph.Y1 - glyph.Y0;
    float perPixelX = pw > 0 ? static_cast<float>(tw) / pw : 1;
    float perPixelY = ph > 0 ? static_cast<float>(th) / ph : 1;
    Taps columns((left + 0.5f / Detail) * perPixelX, perPixelX / Detail, width, tw);
    Taps rows((top + 0.5f / Detail) * perPixelY, perPixelY / Detail, height, th);
    // Each texel row (and two empty ones either side) across the grid's columns.
    std::vector<float> across(static_cast<std::size_t>((th + 4) * width), 0.0f);
    std::vector<float> texels(static_cast<std::size_t>(tw + 4), 0.0f);
    for (int ty = 0; ty < th; ++ty) {
        const unsigned char* source =
            atlas.TexPixelsAlpha8 + static_cast<std::size_t>(y0 + ty) * atlas.TexWidth + x0;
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
        float* out = grid + static_cast<std::size_t>(j) * stride;
        for (int i = 0; i < width; ++i)
            out[i] = r0[i] * (1 - a) + r1[i] * a;
    }
}

/// Where one outline glyph goes in the atlas.
struct Placed {
    const ImFontGlyph* glyph = nullptr;
    UiOutlineGlyph* outline = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
};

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
int Pack(std::vector<std::pair<UiOutlineKey, Placed>>& places, int width, int used, int top) {
    bool beside = used < width;
    int left = beside ? used + 1 : 0;
    int x = left, y = beside ? 0 : top, shelf = 0;
    for (auto& [key, place] : places) {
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

void Bake(const ImFontAtlas& atlas, const UiOutlineKey& key, const Placed& place,
          UiOutlinedAtlas& out) {
    const ImFontGlyph& glyph = *place.glyph;
    float radius = static_cast<float>(key.halfPixels) / 2 * Detail;
    // The glyph on the outline's grid, with a border of nothing as wide as the copies reach, so
    // that a moved copy never reads outside it.
    int border = static_cast<int>(std::ceil(radius)) + 2;
    int width = place.width + 2 * border, height = place.height + 2 * border;
    std::vector<float> grid(static_cast<std::size_t>(width * height), 0.0f);
    SampleGlyph(atlas, glyph, place.outline->x0 - glyph.X0, place.outline->y0 - glyph.Y0,
                place.width, place.height, &grid[static_cast<std::size_t>(border * width + border)],
                width);
    // What the copies leave uncovered, one over the other. Each copy is the grid moved by the
    // same fraction of a sample everywhere, so its filter weights hold for the whole glyph.
    std::vector<float> clear(static_cast<std::size_t>(place.width * place.height), 1.0f);
    for (int k = 0; k < Copies; ++k) {
        float a = 2 * Pi * static_cast<float>(k) / Copies;
        float dx = -std::cos(a) * radius, dy = -std::sin(a) * radius;
        float fx = std::floor(dx), fy = std::floor(dy);
        int sx = static_cast<int>(fx), sy = static_cast<int>(fy);
        float ax = dx - fx, ay = dy - fy;
        float w00 = (1 - ax) * (1 - ay), w10 = ax * (1 - ay), w01 = (1 - ax) * ay, w11 = ax * ay;
        for (int j = 0; j < place.height; ++j) {
            const float* r0 =
                &grid[static_cast<std::size_t>((j + border + sy) * width + border + sx)];
            const float* r1 = r0 + width;
            float* row = &clear[static_cast<std::size_t>(j * place.width)];
            for (int i = 0; i < place.width; ++i)
                row[i] *= 1 - (r0[i] * w00 + r0[i + 1] * w10 + r1[i] * w01 + r1[i + 1] * w11);
        }
    }
    for (int j = 0; j < place.height; ++j) {
        unsigned char* row =
            &out.coverage[static_cast<std::size_t>(place.y + j) * out.width + place.x];
        const float* shown = &clear[static_cast<std::size_t>(j * place.width)];
        for (int i = 0; i < place.width; ++i)
            row[i] = static_cast<unsigned char>(std::clamp(1 - shown[i], 0.0f, 1.0f) * 255 + 0.5f);
    }
}

}  // namespace

UiOutlinedAtlas BakeOutlines(ImFontAtlas& atlas, const UiOutlinesWanted& wanted, UiFonts& fonts) {
    UiOutlinedAtlas out;
    out.width = atlas.TexWidth;
    fonts.outlines.clear();
    std::vector<std::pair<UiOutlineKey, Placed>> places;
    for (const auto& [key, chars] : wanted) {
        const ImFont* font = fonts.Baked(key.face, key.size);
        if (!font)
            continue;
        std::vector<UiOutlineGlyph>& outline = fonts.outlines[key];
        outline.resize(static_cast<std::size_t>(font->Glyphs.Size));
        // The copies reach the radius out, and their filtering a pixel further.
        float margin = std::ceil(static_cast<float>(key.halfPixels) / 2) + 2;
        for (unsigned c : chars) {
            const ImFontGlyph* found = font->FindGlyph(static_cast<ImWchar>(c));
            auto g = found ? static_cast<std::size_t>(found - font->Glyphs.Data) : 0;
            // Nothing to see, or a character drawn with a fallback glyph already baked.
            if (!found || !found->Visible || outline[g].x1 > outline[g].x0)
                continue;
            const ImFontGlyph& glyph = *found;
            Placed place;
            place.glyph = &glyph;
            place.outline = &outline[g];
            place.width = static_cast<int>(std::ceil(glyph.X1 - glyph.X0) + 2 * margin) * Detail;
            place.height = static_cast<int>(std::ceil(glyph.Y1 - glyph.Y0) + 2 * margin) * Detail;
            // No atlas is that narrow; were it, the text would show without this outline.
            if (place.width > out.width)
                continue;
            place.outline->x0 = glyph.X0 - margin;
            place.outline->y0 = glyph.Y0 - margin;
            place.outline->x1 = place.outline->x0 + static_cast<float>(place.width / Detail);
            place.outline->y1 = place.outline->y0 + static_cast<float>(place.height / Detail);
            places.emplace_back(key, place);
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
    out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    for (int row = 0; row < builtRows; ++row) {
        std::memcpy(&out.coverage[static_cast<std::size_t>(row) * out.width],
                    atlas.TexPixelsAlpha8 + static_cast<std::size_t>(row) * builtWidth,
                    static_cast<std::size_t>(builtWidth));
    }
    for (const auto& [key, place] : places)
        Bake(atlas, key, place, out);
    if (out.width != builtWidth || out.height != builtRows)
        MoveTexture(atlas, out.width, out.height);
    float w = static_cast<float>(out.width), h = static_cast<float>(out.height);
    for (const auto& [key, place] : places) {
        place.outline->u0 = static_cast<float>(place.x) / w;
        place.outline->v0 = static_cast<float>(place.y) / h;
        place.outline->u1 = static_cast<float>(place.x + place.width) / w;
        place.outline->v1 = static_cast<float>(place.y + place.height) / h;
    }
    return out;
}

}  // namespace crumple::platform
