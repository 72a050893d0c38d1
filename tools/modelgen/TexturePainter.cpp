#include "TexturePainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace crumple::modelgen {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

/// A repeatable pseudo-random value in [0, 1) for a lattice point.
float Hash(int x, int y, int seed) {
    auto h = static_cast<std::uint32_t>(x) * 374761393u +
             static_cast<std::uint32_t>(y) * 668265263u +
             static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0x1000000u);
}

/// Smooth value noise with `cells` lattice cells across the image, wrapping at its edges.
float TilingNoise(float u, float v, int cells, int seed) {
    float x = u * cells, y = v * cells;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    auto at = [&](int i, int j) {
        return Hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed);
    };
    float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return top + (bottom - top) * fy;
}

/// Distance in u from `u` to a wrapped curve, both in [0, 1).
float WrappedDistance(float u, float curve) {
    float d = std::fabs(u - curve);
    d -= std::floor(d);
    return std::min(d, 1 - d);
}

void Put(DraftTexture& t, int x, int y, Color c) {
    std::size_t i = static_cast<std::size_t>((y * t.width + x) * 4);
    const float rgba[4] = {c.r, c.g, c.b, c.a};
    for (int k = 0; k < 4; ++k)
        t.rgba[i + static_cast<std::size_t>(k)] =
            static_cast<std::uint8_t>(std::clamp(rgba[k], 0.0f, 1.0f) * 255 + 0.5f);
}

DraftTexture Blank(const char* file, int width, int height) {
    DraftTexture t;
    t.file = file;
    t.width = width;
    t.height = height;
    t.rgba.assign(static_cast<std::size_t>(width * height * 4), 255);
    return t;
}

/// One car's pair of tracks: a wavy centre line that repeats `waves` times per tile and
/// drifts `slant` tiles sideways per tile along (whole numbers keep the tile seamless).
struct Track {
    float offset, amplitude, phase;
    int waves, slant;
    bool acrossV;  ///< runs along u instead of v
};

/// How much of a track's tread covers (u, v): 0 outside, up to 1 in a fresh rut.
float TrackCover(const Track& t, float u, float v) {
    float along = t.acrossV ? u : v, across = t.acrossV ? v : u;
    float centre =
        t.offset + t.slant * along + t.amplitude * std::sin(2 * Pi * (t.waves * along) + t.phase);
    constexpr float Gauge = 0.042f, Tread = 0.0075f;  // a 1.5 m track, 0.27 m tyres over 18 m
    float cover = 0;
    for (float side : {-1.0f, 1.0f}) {
        float d = WrappedDistance(across, centre + side * Gauge);
        if (d < Tread) {
            // Tread blocks across the rut.
            float blocks = 0.75f + 0.25f * (std::sin(along * 2 * Pi * 240) > 0 ? 1.0f : 0.0f);
            cover = std::max(cover, (1 - d / Tread * 0.6f) * blocks);
        }
    }
    return cover;
}

}  // namespace

DraftTexture DirtWithTyreTracks(int size) {
    DraftTexture t = Blank("DirtTracks.png", size, size);
    const Track tracks[] = {{0.22f, 0.06f, 0.3f, 1, 0, false},
                            {0.63f, 0.03f, 2.1f, 2, 1, false},
                            {0.41f, 0.05f, 4.0f, 1, -1, true},
                            {0.86f, 0.09f, 1.2f, 1, 0, true}};
    const Color dirt{0.56f, 0.44f, 0.31f, 1}, pale{0.68f, 0.57f, 0.42f, 1},
        rut{0.36f, 0.27f, 0.19f, 1};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            float n = 0.5f * TilingNoise(u, v, 6, 1) + 0.3f * TilingNoise(u, v, 24, 2) +
                      0.2f * TilingNoise(u, v, 96, 3);
            Color c{dirt.r + (pale.r - dirt.r) * n, dirt.g + (pale.g - dirt.g) * n,
                    dirt.b + (pale.b - dirt.b) * n, 1};
            // Small stones.
            if (Hash(x, y, 7) > 0.985f)
                c = {c.r * 1.18f, c.g * 1.16f, c.b * 1.12f, 1};
            float cover = 0;
            for (const Track& track : tracks)
                cover = std::max(cover, TrackCover(track, u, v));
            cover *= 0.55f + 0.45f * TilingNoise(u, v, 12, 4);
            c = {c.r + (rut.r - c.r) * cover, c.g + (rut.g - c.g) * cover,
                 c.b + (rut.b - c.b) * cover, 1};
            Put(t, x, y, c);
        }
    }
    return t;
}

DraftTexture Chevrons(int size) {
    DraftTexture t = Blank("Chevrons.png", size, size);
    const Color yellow{0.98f, 0.78f, 0.08f, 1}, black{0.09f, 0.09f, 0.1f, 1};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            // Lines of equal v - |u - ½| are Λ shapes: their tips point to the top.
            float band = (v - std::fabs(u - 0.5f)) * 2;
            bool stripe = static_cast<int>(std::floor(band * 2)) % 2 == 0;
            Color c = stripe ? yellow : black;
            float grime = 0.85f + 0.15f * TilingNoise(u, v, 16, 5);
            Put(t, x, y, {c.r * grime, c.g * grime, c.b * grime, 1});
        }
    }
    return t;
}

DraftTexture BeamBolt(int width, int height) {
    DraftTexture t = Blank("BeamBolt.png", width, height);
    for (int y = 0; y < height; ++y) {
        float v = (y + 0.5f) / height;
        // A jagged bolt: straight runs between random kinks, the kinks repeating once per
        // tile so it scrolls seamlessly, with a finer jitter on top.
        constexpr int Kinks = 14;
        float k = v * Kinks;
        int k0 = static_cast<int>(std::floor(k));
        float within = k - k0;
        float kinkA = Hash(k0 % Kinks, 0, 8) - 0.5f, kinkB = Hash((k0 + 1) % Kinks, 0, 8) - 0.5f;
        float centre = 0.5f + 0.36f * (kinkA + (kinkB - kinkA) * within) +
                       0.05f * (TilingNoise(0.5f, v, 64, 6) - 0.5f);
        for (int x = 0; x < width; ++x) {
            float u = (x + 0.5f) / width;
            float core = std::max(0.0f, 1 - std::fabs(u - centre) / 0.09f);
            float glow = std::max(0.0f, 1 - std::fabs(u - 0.5f) / 0.5f);
            glow *= glow;
            // A strong blue glow, so the beam reads against the bright dirt, and a white core.
            float a = std::clamp(core + glow * 0.75f, 0.0f, 1.0f);
            Color c{0.3f + 0.7f * core, 0.55f + 0.45f * core, 1, a};
            Put(t, x, y, c);
        }
    }
    return t;
}

DraftTexture Concrete(int size) {
    DraftTexture t = Blank("Concrete.png", size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            float grain = 0.6f * TilingNoise(u, v, 48, 11) + 0.4f * TilingNoise(u, v, 160, 12);
            float stain = std::max(0.0f, TilingNoise(u, v, 5, 13) - 0.55f) * 0.5f;
            // Rain runs down from the top of each panel.
            float streak = std::max(0.0f, TilingNoise(u * 7, v * 0.5f, 9, 14) - 0.6f) * 0.35f;
            float shade = 0.9f + 0.1f * grain - stain - streak;
            if (Hash(x, y, 15) > 0.992f)
                shade -= 0.12f;  // air holes
            float seam = std::min(u, v) * size;
            if (seam < 3)
                shade *= 0.72f + 0.09f * seam;
            Put(t, x, y, {shade, shade * 0.99f, shade * 0.96f, 1});
        }
    }
    return t;
}

DraftTexture Banners(int width) {
    const int height = width / 2;  // four rows of 8 : 1
    DraftTexture t = Blank("Banners.png", width, height);
    const Color orange{0.98f, 0.45f, 0.07f, 1}, blue{0.12f, 0.3f, 0.78f, 1},
        yellow{0.99f, 0.8f, 0.1f, 1}, white{0.96f, 0.96f, 0.94f, 1}, black{0.08f, 0.08f, 0.1f, 1},
        red{0.86f, 0.1f, 0.08f, 1};
    const int row = height / 4;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int board = y / row;
            // Board coordinates: s along the board (0 to 8), r across it (0 to 1).
            float s = (x + 0.5f) / width * 8, r = (y % row + 0.5f) / row;
            Color c = white;
            if (board == 0) {
                float band = s - std::fabs(r - 0.5f) * 0.8f;
                c = (static_cast<int>(std::floor(band * 2)) % 2 == 0) ? orange : white;
                if (std::fabs(s - 4) < 1.3f)
                    c = orange;
            } else if (board == 1) {
                bool chequer = r > 0.3f && r < 0.7f &&
                               (static_cast<int>(s * 5) + static_cast<int>((r - 0.3f) * 12.5f)) % 2;
                c = chequer ? white : blue;
                if (r < 0.12f || r > 0.88f)
                    c = white;
            } else if (board == 2) {
                c = static_cast<int>(std::floor((s + r) * 3)) % 2 == 0 ? yellow : black;
                if (std::fabs(s - 4) < 1.6f && r > 0.18f && r < 0.82f)
                    c = yellow;
            } else {
                for (float centre : {1.0f, 4.0f, 7.0f}) {
                    float d = std::hypot((s - centre) * 2.0f, (r - 0.5f) * 2.0f) / 0.8f;
                    if (d < 1)
                        c = static_cast<int>(d * 3) % 2 == 0 ? red : white;
                }
            }
            // A dark edge frames each board.
            if (r < 0.05f || r > 0.95f || s < 0.04f || s > 7.96f)
                c = black;
            Put(t, x, y, c);
        }
    }
    return t;
}

}  // namespace crumple::modelgen
