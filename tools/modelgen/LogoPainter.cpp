/*
 * Paints the car logo, the desktop icon and the home screen icon in memory, as RGBA textures.
 * Strokes and polygons are first laid out in pixels of a logo of a given width; PaintSmoothed then
 * calls a colour function at several points of each pixel and averages the results. Sample is that
 * function's core: it layers body, window, creases, wheels and name for one point. Logo samples
 * the layout directly, Icon maps its pixels back into a 1024-wide layout and leaves the name out,
 * and AppIcon blends a finished Logo over an opaque background.
 */
#include "LogoPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Rgba.h"

namespace crumple::modelgen {

namespace {

struct Point {
    float x, y;
};
struct Segment {
    Point a, b;
};
/// Block letters as strokes on a grid 4 wide and 6 tall, y down.
std::vector<Segment> Letter(char c) {
    // Strokes that meet share an end point, so their round ends join without a gap. A character
    // without a case gives no strokes and leaves an empty cell.
    switch (c) {
        case 'C':
            return {{{4, 0}, {0, 0}}, {{0, 0}, {0, 6}}, {{0, 6}, {4, 6}}};
        case 'R':
            return {{{0, 6}, {0, 0}},
                    {{0, 0}, {4, 0}},
                    {{4, 0}, {4, 3}},
                    {{4, 3}, {0, 3}},
                    {{1.5f, 3}, {4, 6}}};
        case 'U':
            return {{{0, 0}, {0, 6}}, {{0, 6}, {4, 6}}, {{4, 6}, {4, 0}}};
        case 'M':
            return {{{0, 6}, {0, 0}}, {{0, 0}, {2, 3}}, {{2, 3}, {4, 0}}, {{4, 0}, {4, 6}}};
        case 'P':
            return {{{0, 6}, {0, 0}}, {{0, 0}, {4, 0}}, {{4, 0}, {4, 3}}, {{4, 3}, {0, 3}}};
        case 'L':
            return {{{0, 0}, {0, 6}}, {{0, 6}, {4, 6}}};
        case 'E':
            return {{{4, 0}, {0, 0}}, {{0, 0}, {0, 6}}, {{0, 6}, {4, 6}}, {{0, 3}, {3, 3}}};
        default:
            return {};
    }
}

// Projects the point onto the segment's line and clamps to the ends, which gives strokes round
// caps. A segment of zero length counts as its point `a`, avoiding a division by zero.
float DistanceToSegment(Point p, Segment s) {
    float dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    float length2 = dx * dx + dy * dy;
    float t = length2 > 0 ? ((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    float ex = p.x - (s.a.x + t * dx), ey = p.y - (s.a.y + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

// Even-odd test: counts the edges crossed by a ray from `p` towards +x, an odd count meaning
// inside. It works for concave outlines such as the dented body. The first condition skips
// horizontal edges, so the division never sees a zero height.
bool Inside(Point p, const std::vector<Point>& polygon) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point &a = polygon[i], &b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

/// Places the name's strokes, each letter tilted a little as if the sign had been hit.
std::vector<Segment> NameStrokes(float width) {
    const char* name = "CRUMPLE";
    // One tilt (radians, positive turns clockwise on screen) and one drop (grid units, positive is
    // down) per letter; both arrays must stay as long as the name.
    const float tilts[] = {-0.08f, 0.05f, -0.03f, 0.09f, -0.06f, 0.04f, -0.1f};
    const float drops[] = {0.0f, 0.3f, -0.2f, 0.1f, 0.35f, -0.15f, 0.2f};
    float cell = width / 48;  // one grid unit
    float letterWidth = 4 * cell, gap = 2.2f * cell;
    // Seven letters and six gaps take 7 * 4 + 6 * 2.2 = 41.2 of the 48 cells, leaving 3.4 on each
    // side.
    float left = (width - (7 * letterWidth + 6 * gap)) / 2;
    float top = width * 0.3f;
    std::vector<Segment> strokes;
    for (int i = 0; i < 7; ++i) {
        Point centre{left + i * (letterWidth + gap) + letterWidth / 2, top + (3 + drops[i]) * cell};
        float c = std::cos(tilts[i]), s = std::sin(tilts[i]);
        auto place = [&](Point q) {
            // (2, 3) is the middle of the letter grid, so each letter turns about its own centre.
            float x = (q.x - 2) * cell, y = (q.y - 3) * cell;
            return Point{centre.x + x * c - y * s, centre.y + x * s + y * c};
        };
        for (const Segment& stroke : Letter(name[i]))
            strokes.push_back({place(stroke.a), place(stroke.b)});
    }
    return strokes;
}

// Outlines, wheel centres and creases share one scale, set by the width given to Car; points
// tested against them must use the same scale.
struct CarShape {
    std::vector<Point> body, window;
    std::array<Point, 2> wheels;
    float wheelRadius;
    std::vector<Segment> creases;
};

/// A hatchback seen from the side, its door pushed in.
CarShape Car(float width) {
    float u = width / 1024;
    auto at = [u](float x, float y) { return Point{x * u, y * u}; };
    CarShape car;
    car.body = {at(250, 230), at(248, 185), at(275, 165), at(380, 150), at(450, 95),
                at(600, 90),  at(690, 100), at(760, 160), at(780, 175), at(782, 230),
                at(560, 232), at(520, 205), at(470, 215), at(430, 200), at(400, 232)};
    // The last point matters beyond the outline: Sample takes its height to place the darker lower
    // part of the body.
    car.window = {at(465, 108), at(595, 103), at(670, 112), at(720, 155), at(395, 158)};
    car.wheels = {at(335, 232), at(690, 232)};
    car.wheelRadius = 42 * u;
    // Each crease starts at one of the body's dented bottom corners and runs up into the door, so
    // move the two together.
    car.creases = {
        {at(430, 200), at(455, 165)}, {at(520, 205), at(505, 170)}, {at(470, 215), at(480, 175)}};
    return car;
}

/// How far `p` lies inside the edge of a square tile of `size` inset by `inset` with corners
/// of `radius` (negative outside).
float InsideRoundedSquare(Point p, float size, float inset, float radius) {
    // Half the side of the square left after taking off inset and corner radius. With size 100,
    // inset 2 and radius 20 it is 28, and the centre then comes out 48 deep, its distance to the
    // nearest edge.
    float half = size / 2 - inset - radius;
    float qx = std::abs(p.x - size / 2) - half, qy = std::abs(p.y - size / 2) - half;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                    std::min(std::max(qx, qy), 0.0f) - radius;
    return -outside;
}

Rgba Sample(Point p, const std::vector<Segment>& name, float stroke, float outline,
            const CarShape& car) {
    const Rgba outlineColour{0.09f, 0.1f, 0.16f, 1}, yellow{1, 0.8f, 0.16f, 1},
        red{0.86f, 0.16f, 0.14f, 1}, darkRed{0.55f, 0.08f, 0.08f, 1}, glass{0.16f, 0.2f, 0.28f, 1},
        tyre{0.1f, 0.1f, 0.11f, 1}, rim{0.8f, 0.8f, 0.82f, 1};
    Rgba colour{0, 0, 0, 0};
    if (Inside(p, car.body)) {
        // Darker below the beltline, so the body reads as a shape rather than a flat stencil.
        colour = p.y > car.window.back().y + 20 ? Rgba{0.74f, 0.12f, 0.11f, 1} : red;
        if (Inside(p, car.window))
            colour = glass;
        for (const Segment& crease : car.creases) {
            if (DistanceToSegment(p, crease) < car.wheelRadius * 0.08f)
                colour = darkRed;
        }
    }
    // Wheels come after the body so that they cover its lower edge.
    for (Point wheel : car.wheels) {
        float d = std::hypot(p.x - wheel.x, p.y - wheel.y);
        if (d < car.wheelRadius)
            colour = d < car.wheelRadius * 0.5f ? rim : tyre;
    }
    // The nearest of all strokes is found before colouring, so one stroke's outline never cuts
    // across the yellow of another. With an empty name the distance stays huge and nothing is
    // drawn.
    float nearest = 1e9f;
    for (const Segment& s : name)
        nearest = std::min(nearest, DistanceToSegment(p, s));
    if (nearest < stroke + outline)
        colour = Over(nearest < stroke ? yellow : outlineColour, colour);
    return colour;
}

/// Averages `samples` × `samples` points of each pixel of `texture`, so edges come out smooth.
template <typename Paint>
void PaintSmoothed(DraftTexture& texture, int samples, Paint paint) {
    texture.rgba.resize(static_cast<std::size_t>(texture.width) * texture.height * 4);
    for (int y = 0; y < texture.height; ++y) {
        for (int x = 0; x < texture.width; ++x) {
            Rgba sum{0, 0, 0, 0};
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    Point p{x + (sx + 0.5f) / samples, y + (sy + 0.5f) / samples};
                    Rgba c = paint(p);
                    // Colours are weighted by alpha, so transparent samples add no black to the
                    // edges. With 3 of 9 samples opaque red and the rest clear, the pixel is full
                    // red at alpha 85.
                    sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
                }
            }
            float n = static_cast<float>(samples * samples);
            std::size_t i = (static_cast<std::size_t>(y) * texture.width + x) * 4;
            auto byte = [](float v) {
                return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            float alpha = sum.a / n;
            // Dividing by the summed alpha turns the weighted sum back into a plain colour; a
            // fully clear pixel has no sum to divide by and is stored as zeros.
            texture.rgba[i + 0] = byte(alpha > 0 ? sum.r / sum.a : 0);
            texture.rgba[i + 1] = byte(alpha > 0 ? sum.g / sum.a : 0);
            texture.rgba[i + 2] = byte(alpha > 0 ? sum.b / sum.a : 0);
            texture.rgba[i + 3] = byte(alpha);
        }
    }
}

}  // namespace

DraftTexture Logo(int width) {
    DraftTexture texture;
    texture.file = "logo.png";
    texture.width = width;
    texture.height = width / 2;
    auto name = NameStrokes(static_cast<float>(width));
    CarShape car = Car(static_cast<float>(width));
    // `stroke` is half the thickness of a letter's line: at width 1024 it is 16, with 8 more
    // pixels of outline around it.
    float stroke = width / 48.0f * 0.75f, outline = width / 128.0f;
    PaintSmoothed(texture, 3, [&](Point p) { return Sample(p, name, stroke, outline, car); });
    return texture;
}

DraftTexture Icon(int size) {
    DraftTexture texture;
    texture.file = "crumple.png";
    texture.width = size;
    texture.height = size;
    // The logo's car, in the units of a 1024-wide logo, spans x 248..782 and y 90..274.
    CarShape car = Car(1024);
    float s = static_cast<float>(size);
    // Fits the car's 534 units into 86% of the tile. The offsets centre its bounds, then lower it
    // by 3% of the size; changing Car's outline means updating these bounds.
    float scale = 0.86f * s / (782 - 248);
    float left = (s - (782 - 248) * scale) / 2 - 248 * scale;
    float top = (s - (274 - 90) * scale) / 2 - 90 * scale + 0.03f * s;
    // The border never gets thinner than a pixel: at size 16, 5% would be only 0.8.
    float inset = 0.02f * s, radius = 0.2f * s, border = std::max(1.0f, 0.05f * s);
    const Rgba yellow{1, 0.8f, 0.16f, 1}, outline{0.09f, 0.1f, 0.16f, 1};
    // Small icons get more samples: there each pixel is a larger share of the car.
    int samples = size <= 32 ? 6 : 3;
    PaintSmoothed(texture, samples, [&](Point p) {
        float depth = InsideRoundedSquare(p, s, inset, radius);
        Rgba colour = depth < 0 ? Rgba{0, 0, 0, 0} : depth < border ? outline : yellow;
        // Undoes the scale and offset, because Sample expects points in the car's 1024-wide units.
        Point onCar{(p.x - left) / scale, (p.y - top) / scale};
        return Over(Sample(onCar, {}, 0, 0, car), colour);
    });
    return texture;
}

DraftTexture AppIcon(int size) {
    DraftTexture icon;
    icon.file = "icon.png";
    icon.width = icon.height = size;
    icon.rgba.resize(static_cast<std::size_t>(size) * size * 4);
    // The logo screen's own dark blue-grey, to the edges: phones cut their own shape out of it.
    const std::uint8_t background[3] = {18, 20, 28};
    for (std::size_t i = 0; i < icon.rgba.size(); i += 4) {
        std::copy(background, background + 3, &icon.rgba[i]);
        icon.rgba[i + 3] = 255;
    }
    // Within the middle four fifths, which every home screen's mask leaves whole.
    DraftTexture logo = Logo(size * 4 / 5);
    // At size 180 the logo is 144 × 72, placed at (18, 54).
    int left = (size - logo.width) / 2, top = (size - logo.height) / 2;
    for (int y = 0; y < logo.height; ++y) {
        for (int x = 0; x < logo.width; ++x) {
            const std::uint8_t* from =
                &logo.rgba[(static_cast<std::size_t>(y) * logo.width + x) * 4];
            std::uint8_t* to =
                &icon.rgba[(static_cast<std::size_t>(y + top) * size + x + left) * 4];
            // Logo's colours are not multiplied by alpha, so they are weighted here. Only the
            // three colour bytes change, which keeps the icon opaque.
            float a = from[3] / 255.0f;
            for (int c = 0; c < 3; ++c)
                to[c] = static_cast<std::uint8_t>(std::lround(from[c] * a + to[c] * (1 - a)));
        }
    }
    return icon;
}

}  // namespace crumple::modelgen
