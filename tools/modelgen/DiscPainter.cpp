/*
 * Paints a white disc whose shape lies in the alpha channel alone, taken from each pixel centre's
 * distance to the middle.
 */
#include "DiscPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace crumple::modelgen {

DraftTexture Disc(int size) {
    DraftTexture texture;
    texture.file = "disc.png";
    texture.width = size;
    texture.height = size;
    texture.rgba.resize(static_cast<std::size_t>(size) * size * 4);
    constexpr float Soft = 2;  // pixels over which the edge fades out
    float centre = size / 2.0f;
    float radius = centre - 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - centre, y + 0.5f - centre);
            // Alpha is one half exactly at the radius. At size 64 the radius is 31.5, so alpha
            // falls from 1 at distance 30.5 to 0 at 32.5.
            float alpha = std::clamp((radius - d) / Soft + 0.5f, 0.0f, 1.0f);
            std::size_t i = (static_cast<std::size_t>(y) * size + x) * 4;
            texture.rgba[i + 0] = 255;
            texture.rgba[i + 1] = 255;
            texture.rgba[i + 2] = 255;
            texture.rgba[i + 3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
        }
    }
    return texture;
}

}  // namespace crumple::modelgen
