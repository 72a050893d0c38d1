/*
 * Draws one laid-out interface element into a Dear ImGui draw list. DrawUiElement walks the
 * object's graphics in component order, works out each one's final colour and hands it to the
 * drawing function for its type; the focus ring goes on last. Positions come from the element's
 * screenRect, and lengths given in interface units are multiplied by its pixelScale. Text also
 * needs UiFonts, whose functions turn a size on screen into a bake and an outline key. Shapes
 * without a texture, glyphs and outlines sample the font atlas, so it must be the list's current
 * texture on entry.
 */
#include "platform/ui/imgui/UiDrawing.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UiSystem.h"

namespace crumple::platform {

namespace {

constexpr float Pi = 3.14159265f;

ImVec2 At(Vec2 p) {
    return {p.x, p.y};
}

ImU32 Packed(Color c) {
    return ImGui::ColorConvertFloat4ToU32({std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                           std::clamp(c.b, 0.0f, 1.0f),
                                           std::clamp(c.a, 0.0f, 1.0f)});
}

/// A graphic's colour as drawn: its tint, its button's state tint and the animation's alpha.
Color Shown(Color color, const Button* button, float alpha) {
    if (button) {
        Color t = button->Tint();
        color = {color.r * t.r, color.g * t.g, color.b * t.b, color.a * t.a};
    }
    color.a *= alpha;
    return color;
}

/// The keyboard's and pad's focus: a bright yellow ring just outside the control with a dark
/// rim, so that it reads on the light panels, the dark buttons and the arena behind them.
void DrawFocus(ImDrawList& list, const UiElement& element) {
    float px = element.pixelScale;
    float ring = 4 * px;
    const Rect& r = element.screenRect;
    // The stroke is centred on its path, so at scale 1 the bright ring covers about 4 to 8 pixels
    // outside the control. The dark one, a pixel further out and 6 thick, covers about 4 to 10.
    // Drawn first, it stays visible only as a 2 pixel rim.
    Vec2 lo = r.Min() - Vec2{ring, ring} * 1.5f;
    Vec2 hi = r.Max() + Vec2{ring, ring} * 1.5f;
    Color dark{0.08f, 0.08f, 0.1f, 0.85f * element.alpha};
    Color bright{1.0f, 0.84f, 0.2f, element.alpha};
    list.AddRect(At(lo - Vec2{px, px}), At(hi + Vec2{px, px}), Packed(dark), 8 * px, 0,
                 ring + 2 * px);
    list.AddRect(At(lo), At(hi), Packed(bright), 6 * px, 0, ring);
}

/// Where texture coordinates `uv0`–`uv1` spread over `rect` put the point `p`.
ImVec2 UvOf(Vec2 p, const Rect& rect, ImVec2 uv0, ImVec2 uv1) {
    // A rectangle without width or height maps to uv0 instead of dividing by zero.
    float u = rect.width > 0 ? (p.x - rect.x) / rect.width : 0;
    float v = rect.height > 0 ? (p.y - rect.y) / rect.height : 0;
    return {uv0.x + (uv1.x - uv0.x) * u, uv0.y + (uv1.y - uv0.y) * v};
}

/// A dial sweeping clockwise from twelve o'clock (anticlockwise when reversed) over
/// `degrees`, cut to the rectangle: a fan of triangles from its centre through its corners.
void DrawRadial(ImDrawList& list, const Rect& rect, float degrees, bool reversed, void* texture,
                ImVec2 uv0, ImVec2 uv1, ImU32 color) {
    if (degrees <= 0 || rect.width <= 0 || rect.height <= 0)
        return;
    Vec2 centre = rect.Center();
    float hw = rect.width / 2, hh = rect.height / 2;
    // Measured from the vertical, hence the swapped arguments: 45 degrees for a square, about 63
    // for a rectangle 200 wide and 100 tall.
    float corner = std::atan2(hw, hh) * 180 / Pi;  // clockwise from twelve to the top right
    std::vector<float> angles = {0};
    // The fan needs a vertex at each corner it passes, or its edge would cut the corner off. On a
    // square, 100 degrees gives 0, 45, 100 and so two triangles; a full turn gives five. The
    // corner angles mirror onto themselves, so the same list serves a reversed dial.
    for (float c : {corner, 180 - corner, 180 + corner, 360 - corner}) {
        if (c < degrees)
            angles.push_back(c);
    }
    angles.push_back(std::min(degrees, 360.0f));
    auto edgePoint = [&](float angle) {
        float a = (reversed ? -angle : angle) * Pi / 180;
        Vec2 d{std::sin(a), -std::cos(a)};
        // Distance along the ray to the nearer of the side and the top or bottom edge. A direction
        // almost parallel to one pair of edges never meets it; FLT_MAX then lets the other win,
        // and a unit vector cannot be near zero in both.
        float reach = std::min(std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : FLT_MAX,
                               std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : FLT_MAX);
        return centre + d * reach;
    };
    if (texture)
        list.PushTextureID(texture);
    ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    auto uv = [&](Vec2 p) { return texture ? UvOf(p, rect, uv0, uv1) : white; };
    auto triangles = static_cast<int>(angles.size() - 1);
    // Reserve only after the texture is pushed: a texture change can start a new draw command, and
    // the reserved indices are counted on the current one. Each PrimVtx writes one vertex and one
    // index, so three of both per triangle.
    list.PrimReserve(triangles * 3, triangles * 3);
    for (int i = 0; i < triangles; ++i) {
        Vec2 a = edgePoint(angles[i]), b = edgePoint(angles[i + 1]);
        list.PrimVtx(At(centre), uv(centre), color);
        list.PrimVtx(At(a), uv(a), color);
        list.PrimVtx(At(b), uv(b), color);
    }
    if (texture)
        list.PopTextureID();
}

void DrawImage(ImDrawList& list, const Image& image, const UiElement& element, Color color,
               const UiTextureLookup& textures) {
    // Without a sprite, or when its texture cannot be had, the image is still drawn, as a plain
    // shape in its colour. A raw image in that case draws nothing.
    void* texture = image.sprite.empty() ? nullptr : textures(image.sprite);
    ImU32 packed = Packed(color);
    const Rect& full = element.screenRect;
    if (image.fillMethod == FillMethod::Radial) {
        DrawRadial(list, full, image.FillDegrees(), image.fillReversed, texture, {0, 0}, {1, 1},
                   packed);
        return;
    }
    // If the left 50 of 200 pixels are shown, u runs from 0 to 0.25 below.
    Rect shown = image.FilledRect(full);
    if (shown.width <= 0 || shown.height <= 0)
        return;
    if (!texture) {
        list.AddRectFilled(At(shown.Min()), At(shown.Max()), packed);
        return;
    }
    // A filled bar shows its part of the picture, not the whole picture squeezed.
    list.AddImage(texture, At(shown.Min()), At(shown.Max()),
                  UvOf(shown.Min(), full, {0, 0}, {1, 1}), UvOf(shown.Max(), full, {0, 0}, {1, 1}),
                  packed);
}

void DrawRawImage(ImDrawList& list, const RawImage& raw, const UiElement& element, Color color,
                  const UiTextureLookup& textures) {
    void* texture = raw.texture.empty() ? nullptr : textures(raw.texture);
    if (!texture)
        return;
    const Rect& r = element.screenRect;
    const Rect& uv = raw.uvRect;
    list.AddImage(texture, At(r.Min()), At(r.Max()), {uv.x, uv.y},
                  {uv.x + uv.width, uv.y + uv.height}, Packed(color));
}

/// A line's outline, one quad per glyph from the atlas's baked outlines, laid out as ImGui lays
/// the line's glyphs out (from the same pixel the text starts at) so that it sits centred on them.
void DrawOutline(ImDrawList& list, const ImFont& font, const std::vector<UiOutlineGlyph>& outline,
                 float size, ImVec2 at, ImU32 color, std::string_view line) {
    // From pixels of the bake to pixels on screen: text of size 30 drawn from the 48 bake has a
    // scale of 0.625.
    float scale = size / font.FontSize;
    float x = std::floor(at.x), y = std::floor(at.y);
    const char* s = line.data();
    const char* end = s + line.size();
    while (s < end) {
        unsigned c = static_cast<unsigned char>(*s);
        if (c < 0x80) {
            ++s;
        } else {
            s += ImTextCharFromUtf8(&c, s, end);
            if (c == 0)
                break;
        }
        if (c == '\r')
            continue;
        const ImFontGlyph* glyph = font.FindGlyph(static_cast<ImWchar>(c));
        if (!glyph)
            continue;
        // Outline entries are indexed like the font's glyph array, so the glyph's offset in it
        // finds its outline. A character the font lacks resolves to the fallback glyph and shares
        // that one's entry.
        auto index = static_cast<std::size_t>(glyph - font.Glyphs.Data);
        if (glyph->Visible && index < outline.size()) {
            const UiOutlineGlyph& o = outline[index];
            // An empty quad means no outline was laid out for this glyph; the pen below still
            // advances, keeping later outlines aligned.
            if (o.x1 > o.x0) {
                list.PrimReserve(6, 4);
                list.PrimRectUV({x + o.x0 * scale, y + o.y0 * scale},
                                {x + o.x1 * scale, y + o.y1 * scale}, {o.u0, o.v0}, {o.u1, o.v1},
                                color);
            }
        }
        x += glyph->AdvanceX * scale;
    }
}

void DrawText(ImDrawList& list, const Text& text, const UiElement& element, Color color,
              const UiFonts& fonts) {
    if (text.text.empty())
        return;
    float size = text.fontSize * element.pixelScale;
    if (size < 1)
        return;
    ImFont* font = fonts.Pick(text.font, size);
    if (!font)
        return;  // the atlas has no bake of this face and size
    std::vector<std::string_view> lines;
    std::string_view rest = text.text;
    // The views point into the text's own string. Empty lines are kept, so "a\n\nb" gives three
    // lines and a trailing newline adds an empty last one, which counts towards the height.
    for (auto end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
        lines.push_back(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    lines.push_back(rest);
    float lineHeight = size;
    const Rect& r = element.screenRect;
    // The alignment factor shares out the spare height: two lines of 30 in a rectangle 100 tall
    // leave 40, and a factor of 0.5 starts them 20 down.
    float top =
        r.y + (r.height - lineHeight * static_cast<float>(lines.size())) * text.VerticalAlign();
    const std::vector<UiOutlineGlyph>* outline = nullptr;
    if (auto key = UiFonts::OutlineOf(text, element.pixelScale)) {
        auto found = fonts.outlines.find(*key);
        if (found != fonts.outlines.end())
            outline = &found->second;
    }
    Color outlineColor = text.outlineColor;
    // The outline fades with the text, since color already carries the button's tint and the
    // animation's alpha.
    outlineColor.a *= color.a;
    ImU32 outlinePacked = Packed(outlineColor);
    ImU32 packed = Packed(color);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        const char* begin = line.data();
        const char* end = line.data() + line.size();
        ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, begin, end);
        ImVec2 at{r.x + (r.width - extent.x) * text.HorizontalAlign(),
                  top + lineHeight * static_cast<float>(i)};
        if (outline)
            DrawOutline(list, *font, *outline, size, at, outlinePacked, line);
        list.AddText(font, size, at, packed, begin, end);
    }
}

}  // namespace

// Relies on BakedSizes being in ascending order. 24 pixels gives the first bake and 25 the second;
// anything above 96 falls back to the last, which is then enlarged.
std::size_t UiFonts::SizeIndex(float pixels) {
    for (std::size_t i = 0; i < BakedSizes.size(); ++i) {
        if (BakedSizes[i] >= pixels)
            return i;
    }
    return BakedSizes.size() - 1;
}

ImFont* UiFonts::Pick(FontFace face, float pixels) const {
    return Baked(face, SizeIndex(pixels));
}

ImFont* UiFonts::Baked(FontFace face, std::size_t size) const {
    return (face == FontFace::Bold ? bold : regular)[size];
}

std::optional<UiOutlineKey> UiFonts::OutlineOf(const Text& text, float pixelScale) {
    float size = text.fontSize * pixelScale;
    float outline = text.outlineWidth * pixelScale;
    if (size < 1 || outline <= 0)
        return std::nullopt;
    std::size_t index = SizeIndex(size);
    // The width is converted to the bake's pixels because the outline is scaled together with the
    // glyphs. Size 32 with an outline of 2 uses the 48 bake: 2 * 48 / 32 = 3 pixels, so halfPixels
    // is 6. Rounding lets nearly equal widths share one bake, and the minimum of 1 keeps a very
    // thin outline from vanishing.
    float bakePixels = outline * BakedSizes[index] / size;
    UiOutlineKey key;
    key.face = text.font;
    key.size = index;
    key.halfPixels = std::max(1, static_cast<int>(std::lround(bakePixels * 2)));
    return key;
}

void DrawUiElement(ImDrawList& list, const UiElement& element, const UiFonts& fonts,
                   const UiTextureLookup& textures) {
    const SceneObject* object = element.object.Get();
    if (!object || element.alpha <= 0)
        return;
    const auto* button = object->GetComponent<Button>();
    // A disabled button no longer tints the graphics, but they are still drawn.
    if (button && !button->IsActiveAndEnabled())
        button = nullptr;
    for (const Graphic* graphic : object->GetComponents<Graphic>()) {
        if (!graphic->IsActiveAndEnabled())
            continue;
        Color color = Shown(graphic->color, button, element.alpha);
        if (color.a <= 0)
            continue;
        if (const auto* image = dynamic_cast<const Image*>(graphic))
            DrawImage(list, *image, element, color, textures);
        else if (const auto* raw = dynamic_cast<const RawImage*>(graphic))
            DrawRawImage(list, *raw, element, color, textures);
        else if (const auto* text = dynamic_cast<const Text*>(graphic))
            DrawText(list, *text, element, color, fonts);
    }
    // Last, so the ring lies over the element's own graphics; it is drawn even if none of them
    // was.
    if (element.focused)
        DrawFocus(list, element);
}

}  // namespace crumple::platform
