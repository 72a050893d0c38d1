/*
 * Turns a colour into the name of its closest entry in a fixed table, measured as squared distance
 * over red, green and blue; alpha plays no part.
 */
#include "garage/PaintNames.h"

#include <limits>

namespace crumple::garage {

namespace {

struct NamedColor {
    const char* name;
    platform::Color color;
};

// The colours the car palettes are drawn from.
constexpr NamedColor Names[] = {
    {"Red", {0.85f, 0.12f, 0.12f, 1}},     {"Orange", {0.95f, 0.45f, 0.08f, 1}},
    {"Yellow", {0.98f, 0.8f, 0.1f, 1}},    {"Lime", {0.45f, 0.85f, 0.15f, 1}},
    {"Sky Blue", {0.25f, 0.7f, 0.95f, 1}}, {"Blue", {0.12f, 0.42f, 0.9f, 1}},
    {"Purple", {0.55f, 0.2f, 0.85f, 1}},   {"White", {0.92f, 0.92f, 0.9f, 1}},
    {"Black", {0.08f, 0.08f, 0.09f, 1}},
};

}  // namespace

std::string PaintName(const platform::Color& color) {
    const char* best = Names[0].name;
    float bestDistance = std::numeric_limits<float>::max();
    for (const NamedColor& n : Names) {
        float dr = n.color.r - color.r, dg = n.color.g - color.g, db = n.color.b - color.b;
        float distance = dr * dr + dg * dg + db * db;
        // Strictly less, so on a tie the earlier entry wins. For (0.9, 0.9, 0.9) White scores
        // 0.02² + 0.02² + 0 = 0.0008 and is kept.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = n.name;
        }
    }
    return best;
}

}  // namespace crumple::garage
