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

/// The atlas's coverage of one glyph, bilinear between texel centres, none outside the glyph.
class GlyphCoverage {
public:
    GlyphCoverage(const ImFontAtlas& atlas, const ImFontGlyph& glyph) : atlas_(atlas) {
        auto w = static_cast<float>(atlas.TexWidth), h = static_cast<float>(atlas.TexHeight);
        x0_ = static_cast<int>(std::lround(glyph.U0 * w));
        x1_ = static_cast<int>(std::lround(glyph.U1 * w));
        y0_ = static_cast<int>(std::lround(glyph.V0 * h));
        y1_ = static_cast<int>(std::lround(glyph.V1 * h));
        // ImGui samples glyphs more finely across than down.
        float pw = glyph.X1 - glyph.X0, ph = glyph.Y1 - glyph.Y0;
        perPixelX_ = pw > 0 ? static_cast<float>(x1_ - x0_) / pw : 1;
        perPixelY_ = ph > 0 ? static_cast<float>(y1_ - y0_) / ph : 1;
    }

    /// At `x`, `y` in pixels of the bake from the glyph's corner.
    float At(float x, float y) const {
        float tx = x * perPixelX_ - 0.5f, ty = y * perPixelY_ - 0.5f;
        float fx = std::floor(tx), fy = std::floor(ty);
        int i = x0_ + static_cast<int>(fx), j = y0_ + static_cast<int>(fy);
        float ax = tx - fx, ay = ty - fy;
        return (Texel(i, j) * (1 - ax) + Texel(i + 1, j) * ax) * (1 - ay) +
               (Texel(i, j + 1) * (1 - ax) + Texel(i + 1, j + 1) * ax) * ay;
    }

private:
    float Texel(int i, int j) const {
        if (i < x0_ || j < y0_ || i >= x1_ || j >= y1_)
            return 0;
        return static_cast<float>(
                   atlas_.TexPixelsAlpha8[static_cast<std::size_t>(j) * atlas_.TexWidth + i]) /
               255;
    }

    const ImFontAtlas& atlas_;
    int x0_ = 0, x1_ = 0, y0_ = 0, y1_ = 0;
    float perPixelX_ = 1, perPixelY_ = 1;
};

/// A grid of samples, none outside it.
struct Samples {
    int width = 0, height = 0;
    std::vector<float> values;

    float At(int i, int j) const {
        if (i < 0 || j < 0 || i >= width || j >= height)
            return 0;
        return values[static_cast<std::size_t>(j * width + i)];
    }
};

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

/// ImGui's coordinates for an atlas `height` rows tall instead of the rows it was built with.
void MoveTextureRows(ImFontAtlas& atlas, int height) {
    float f = static_cast<float>(atlas.TexHeight) / static_cast<float>(height);
    for (ImFont* font : atlas.Fonts) {
        for (ImFontGlyph& glyph : font->Glyphs) {
            glyph.V0 *= f;
            glyph.V1 *= f;
        }
    }
    atlas.TexUvWhitePixel.y *= f;
    for (ImVec4& line : atlas.TexUvLines) {
        line.y *= f;
        line.w *= f;
    }
    atlas.TexHeight = height;
    atlas.TexUvScale.y = 1.0f / static_cast<float>(height);
}

void Bake(const ImFontAtlas& atlas, const UiOutlineKey& key, const Placed& place,
          UiOutlinedAtlas& out) {
    const ImFontGlyph& glyph = *place.glyph;
    GlyphCoverage coverage(atlas, glyph);
    // The glyph on the outline's grid, whose corner lies so far from the glyph's.
    float left = place.outline->x0 - glyph.X0, top = place.outline->y0 - glyph.Y0;
    Samples grid{place.width, place.height, {}};
    grid.values.resize(static_cast<std::size_t>(grid.width * grid.height));
    for (int j = 0; j < grid.height; ++j) {
        for (int i = 0; i < grid.width; ++i) {
            grid.values[static_cast<std::size_t>(j * grid.width + i)] =
                coverage.At(left + (static_cast<float>(i) + 0.5f) / Detail,
                            top + (static_cast<float>(j) + 0.5f) / Detail);
        }
    }
    // What the copies leave uncovered, one over the other. Each copy is the grid moved by the
    // same fraction of a sample everywhere, so its filter weights hold for the whole glyph.
    std::vector<float> clear(grid.values.size(), 1.0f);
    float radius = static_cast<float>(key.halfPixels) / 2 * Detail;
    for (int k = 0; k < key.copies; ++k) {
        float a = 2 * Pi * static_cast<float>(k) / static_cast<float>(key.copies);
        float dx = -std::cos(a) * radius, dy = -std::sin(a) * radius;
        float fx = std::floor(dx), fy = std::floor(dy);
        int sx = static_cast<int>(fx), sy = static_cast<int>(fy);
        float ax = dx - fx, ay = dy - fy;
        for (int j = 0; j < grid.height; ++j) {
            float* row = &clear[static_cast<std::size_t>(j * grid.width)];
            for (int i = 0; i < grid.width; ++i) {
                int x = i + sx, y = j + sy;
                float v = (grid.At(x, y) * (1 - ax) + grid.At(x + 1, y) * ax) * (1 - ay) +
                          (grid.At(x, y + 1) * (1 - ax) + grid.At(x + 1, y + 1) * ax) * ay;
                row[i] *= 1 - v;
            }
        }
    }
    for (int j = 0; j < grid.height; ++j) {
        unsigned char* row =
            &out.coverage[static_cast<std::size_t>(place.y + j) * out.width + place.x];
        for (int i = 0; i < grid.width; ++i) {
            float shown = 1 - clear[static_cast<std::size_t>(j * grid.width + i)];
            row[i] = static_cast<unsigned char>(std::lround(std::clamp(shown, 0.0f, 1.0f) * 255));
        }
    }
}

}  // namespace

UiOutlinedAtlas BakeOutlines(ImFontAtlas& atlas, const UiOutlinesWanted& wanted, UiFonts& fonts) {
    UiOutlinedAtlas out;
    out.width = atlas.TexWidth;
    fonts.outlines.clear();
    std::vector<std::pair<UiOutlineKey, Placed>> places;
    // Shelves along the free rows, a pixel apart so that filtering keeps to each glyph.
    int x = 0, y = UsedRows(atlas) + 1, shelf = 0;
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
            if (!found || !found->Visible || outline[g].x1 > outline[g].x0)
                continue;  // nothing to see, or a character drawn with the same fallback glyph
            const ImFontGlyph& glyph = *found;
            Placed place;
            place.glyph = &glyph;
            place.outline = &outline[g];
            place.width = static_cast<int>(std::ceil(glyph.X1 - glyph.X0) + 2 * margin) * Detail;
            place.height = static_cast<int>(std::ceil(glyph.Y1 - glyph.Y0) + 2 * margin) * Detail;
            if (place.width > out.width)
                continue;  // no atlas is that narrow; the text shows without this glyph's outline
            if (x + place.width > out.width) {
                x = 0;
                y += shelf + 1;
                shelf = 0;
            }
            place.x = x;
            place.y = y;
            x += place.width + 1;
            shelf = std::max(shelf, place.height);
            place.outline->x0 = glyph.X0 - margin;
            place.outline->y0 = glyph.Y0 - margin;
            place.outline->x1 = place.outline->x0 + static_cast<float>(place.width / Detail);
            place.outline->y1 = place.outline->y0 + static_cast<float>(place.height / Detail);
            places.emplace_back(key, place);
        }
    }
    int builtRows = atlas.TexHeight;
    out.height = std::max(builtRows, places.empty() ? 0 : y + shelf);
    out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    std::memcpy(out.coverage.data(), atlas.TexPixelsAlpha8,
                static_cast<std::size_t>(out.width) * builtRows);
    for (const auto& [key, place] : places)
        Bake(atlas, key, place, out);
    if (out.height != builtRows)
        MoveTextureRows(atlas, out.height);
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
