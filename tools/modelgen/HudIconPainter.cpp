#include "HudIconPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>

namespace crumple::modelgen {

namespace {

/// A shape as a signed distance: negative inside, in pixels of the image.
using Shape = std::function<float(float x, float y)>;

DraftTexture Paint(std::string file, int width, int height, const Shape& shape) {
    DraftTexture texture;
    texture.file = std::move(file);
    texture.width = width;
    texture.height = height;
    texture.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // One and a half pixels of fade keep the edge smooth when the HUD draws it smaller.
            float alpha = std::clamp(0.5f - shape(x + 0.5f, y + 0.5f) / 1.5f, 0.0f, 1.0f);
            std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
            texture.rgba[i + 0] = texture.rgba[i + 1] = texture.rgba[i + 2] = 255;
            texture.rgba[i + 3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
        }
    }
    return texture;
}

float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

/// Distance to the segment from (ax, ay) to (bx, by), less `r`: a stroke with round ends.
float Stroke(float x, float y, float ax, float ay, float bx, float by, float r) {
    float dx = bx - ax, dy = by - ay;
    float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy)) - r;
}

float Union(float a, float b) {
    return std::min(a, b);
}

/// A chevron with its tip at (tipX, tipY) pointing along +x, arms `arm` long at 45 degrees.
float Chevron(float x, float y, float tipX, float tipY, float arm, float thickness) {
    float back = arm * std::numbers::sqrt2_v<float> * 0.5f;
    return Union(Stroke(x, y, tipX - back, tipY - back, tipX, tipY, thickness),
                 Stroke(x, y, tipX - back, tipY + back, tipX, tipY, thickness));
}

}  // namespace

DraftTexture Ring(int size, float width) {
    float c = size / 2.0f, outer = c - 1.0f, inner = outer * (1 - width);
    return Paint("ring.png", size, size, [=](float x, float y) {
        float d = std::hypot(x - c, y - c);
        return std::max(d - outer, inner - d);
    });
}

DraftTexture Capsule(int width, int height, float rim) {
    float r = width / 2.0f - 1.0f;
    return Paint(rim > 0 ? "capsule-rim.png" : "capsule.png", width, height,
                 [=](float x, float y) {
                     float d = Stroke(x, y, width / 2.0f, r + 1, width / 2.0f, height - r - 1, r);
                     return rim > 0 ? std::max(d, -d - rim) : d;
                 });
}

DraftTexture SteerArrow(int size, bool right) {
    float s = static_cast<float>(size);
    return Paint(right ? "steer-right.png" : "steer-left.png", size, size, [=](float x, float y) {
        float fx = right ? x : s - x;
        // A shaft and a head, both stroked thick so the arrow reads under a thumb.
        float shaft = Stroke(fx, y, s * 0.22f, s * 0.5f, s * 0.7f, s * 0.5f, s * 0.075f);
        return Union(shaft, Chevron(fx, y, s * 0.76f, s * 0.5f, s * 0.44f, s * 0.075f));
    });
}

DraftTexture ThrottleChevrons(int size) {
    float s = static_cast<float>(size);
    return Paint("throttle.png", size, size, [=](float x, float y) {
        // Chevron() points along +x; turn the picture so the tips point up.
        float u = s - y, v = x;
        return Union(Chevron(u, v, s * 0.58f, s * 0.5f, s * 0.5f, s * 0.07f),
                     Chevron(u, v, s * 0.83f, s * 0.5f, s * 0.5f, s * 0.07f));
    });
}

DraftTexture BrakeLamp(int size) {
    float s = static_cast<float>(size), c = s / 2;
    return Paint("brake.png", size, size, [=](float x, float y) {
        float ring = std::fabs(Circle(x, y, c, c, s * 0.27f)) - s * 0.045f;
        float bar = Stroke(x, y, c, s * 0.37f, c, s * 0.53f, s * 0.045f);
        float dot = Circle(x, y, c, s * 0.63f, s * 0.05f);
        // The arcs either side: parts of a wider ring, kept where they face left and right.
        float arc = std::fabs(Circle(x, y, c, c, s * 0.41f)) - s * 0.04f;
        float sideways = std::fabs(y - c) - std::fabs(x - c) * 0.9f;
        return Union(Union(ring, Union(bar, dot)), std::max(arc, sideways));
    });
}

std::vector<DraftTexture> HudImages() {
    return {Ring(128, 0.09f),       Capsule(128, 200),      Capsule(128, 200, 6),
            SteerArrow(128, false), SteerArrow(128, true), ThrottleChevrons(128),
            BrakeLamp(128)};
}

}  // namespace crumple::modelgen
