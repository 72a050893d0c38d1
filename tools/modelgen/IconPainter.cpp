#include "IconPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

#include "Rgba.h"

namespace crumple::modelgen {

namespace {

/// Shapes are signed distances in units of the icon's size (0 to 1 across, y down): negative
/// inside. Coverage turns one into an alpha smoothed over `soft` pixels.
float Coverage(float distance, int size, float soft = 1.5f) {
    return std::clamp(0.5f - distance * static_cast<float>(size) / soft, 0.0f, 1.0f);
}

float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

/// A box centred on (cx, cy) with half sizes (hx, hy) and corners rounded by `r`.
float RoundBox(float x, float y, float cx, float cy, float hx, float hy, float r) {
    float qx = std::fabs(x - cx) - hx + r;
    float qy = std::fabs(y - cy) - hy + r;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

/// A five-pointed star of outer radius `r` pointing up: the distance from the centre less the
/// star's radius in that direction, which is close enough to the edge distance for smoothing.
float Star(float x, float y, float cx, float cy, float r) {
    constexpr float Pi = 3.14159265f;
    constexpr float Wedge = 2 * Pi / 5;
    float angle = std::atan2(x - cx, -(y - cy));        // 0 up, clockwise
    float a = std::fabs(std::remainder(angle, Wedge));  // from the nearest point, 0 to Wedge / 2
    // The edge runs from the point (0, r) to the inner corner half a wedge round.
    float inner = r * 0.42f;
    float ex = inner * std::sin(Wedge / 2);
    float ey = inner * std::cos(Wedge / 2) - r;
    float ux = std::sin(a), uy = std::cos(a);
    float boundary = ex * r / (ex * uy - ey * ux);
    return std::hypot(x - cx, y - cy) - boundary;
}

/// A convex polygon given clockwise on screen (y down), as the largest of its edge distances.
float Convex(float x, float y, std::initializer_list<std::pair<float, float>> corners) {
    float d = -1;
    const std::pair<float, float>* previous = corners.end() - 1;
    for (const auto& corner : corners) {
        float ex = corner.first - previous->first, ey = corner.second - previous->second;
        float len = std::hypot(ex, ey);
        // Clockwise on screen (y down), the inside of each edge lies along (-ey, ex).
        d = std::max(d, ((x - previous->first) * ey - (y - previous->second) * ex) / len);
        previous = &corner;
    }
    return d;
}

DraftTexture Paint(const char* file, int size, const std::function<Rgba(float, float)>& pixel) {
    DraftTexture texture;
    texture.file = file;
    texture.width = size;
    texture.height = size;
    texture.rgba.resize(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Rgba c = pixel((x + 0.5f) / size, (y + 0.5f) / size);
            std::size_t i = (static_cast<std::size_t>(y) * size + x) * 4;
            auto byte = [](float v) {
                return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            texture.rgba[i + 0] = byte(c.r);
            texture.rgba[i + 1] = byte(c.g);
            texture.rgba[i + 2] = byte(c.b);
            texture.rgba[i + 3] = byte(c.a);
        }
    }
    return texture;
}

}  // namespace

DraftTexture Coin(int size) {
    return Paint("coin.png", size, [size](float x, float y) {
        float edge = Circle(x, y, 0.5f, 0.5f, 0.47f);
        float face = Circle(x, y, 0.5f, 0.5f, 0.36f);
        // Light from the top left: brighter there, darker towards the bottom right.
        float light = std::clamp(1.0f - 0.6f * ((x - 0.3f) + (y - 0.3f)), 0.55f, 1.15f);
        Rgba rim{0.82f * light, 0.55f * light, 0.06f * light, Coverage(edge, size)};
        // The milling: fine notches around the rim.
        float around = std::atan2(y - 0.5f, x - 0.5f);
        float notch = 0.92f + 0.08f * std::cos(around * 48);
        rim.r *= notch;
        rim.g *= notch;
        Rgba faceColour{1.0f * light, 0.8f * light, 0.2f * light, Coverage(face, size)};
        Rgba star{0.85f * light, 0.56f * light, 0.05f * light,
                  Coverage(Star(x, y, 0.5f, 0.52f, 0.24f), size)};
        float shine = std::clamp(1 - Circle(x, y, 0.36f, 0.32f, 0.0f) / 0.16f, 0.0f, 1.0f);
        Rgba gleam{1, 1, 0.9f, 0.35f * shine * shine * faceColour.a};
        return Over(gleam, Over(star, Over(faceColour, rim)));
    });
}

DraftTexture Padlock(int size) {
    return Paint("lock.png", size, [size](float x, float y) {
        float body = RoundBox(x, y, 0.5f, 0.66f, 0.32f, 0.24f, 0.07f);
        float ring = std::fabs(Circle(x, y, 0.5f, 0.4f, 0.19f)) - 0.065f;
        float shackle = y < 0.46f ? ring : 1.0f;
        // The shackle's legs run down into the body.
        float legs = std::min(RoundBox(x, y, 0.31f, 0.46f, 0.065f, 0.06f, 0.0f),
                              RoundBox(x, y, 0.69f, 0.46f, 0.065f, 0.06f, 0.0f));
        float keyhole = std::min(Circle(x, y, 0.5f, 0.62f, 0.07f),
                                 RoundBox(x, y, 0.5f, 0.72f, 0.03f, 0.08f, 0.02f));
        float shape = std::max(std::min({body, shackle, legs}), -keyhole);
        return Rgba{1, 1, 1, Coverage(shape, size)};
    });
}

DraftTexture VideoBadge(int size) {
    return Paint("video.png", size, [size](float x, float y) {
        float badge = RoundBox(x, y, 0.5f, 0.5f, 0.46f, 0.46f, 0.16f);
        // A triangle pointing right, a little right of centre so that it looks centred.
        float triangle = Convex(x, y, {{0.37f, 0.27f}, {0.75f, 0.5f}, {0.37f, 0.73f}});
        Rgba blue{0.2f, 0.55f, 0.95f, Coverage(badge, size)};
        Rgba white{1, 1, 1, Coverage(triangle, size)};
        return Over(white, blue);
    });
}

DraftTexture SwatchFrame(int size) {
    return Paint("frame.png", size, [size](float x, float y) {
        float outer = RoundBox(x, y, 0.5f, 0.5f, 0.5f, 0.5f, 0.14f);
        float inner = RoundBox(x, y, 0.5f, 0.5f, 0.41f, 0.41f, 0.08f);
        return Rgba{1, 1, 1, Coverage(std::max(outer, -inner), size)};
    });
}

}  // namespace crumple::modelgen
