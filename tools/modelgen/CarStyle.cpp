/*
 * Holds the table of car styles and evaluates their silhouettes. Top blends between neighbouring
 * profile points, while Height looks only at the points themselves. The table is built on the
 * first call to CarStyles and shared by reference from then on, so its entries keep their
 * addresses until the program ends.
 */
#include "CarStyle.h"

#include <algorithm>

namespace crumple::modelgen {

// Finds the first segment whose end reaches the share and blends across it. The profile must hold
// at least one point, and its shares must rise from rear to front, or the search stops in the
// wrong segment. Shares outside the profile take the height of the nearest end.
float CarStyle::Top(float share) const {
    if (share <= profile.front().first)
        return profile.front().second;
    for (std::size_t i = 1; i < profile.size(); ++i) {
        auto [s0, h0] = profile[i - 1];
        auto [s1, h1] = profile[i];
        if (share <= s1) {
            // The earlier tests leave share above s0 here, so t lies above 0 and at most at 1. For
            // the Hatchback, share 0.625 falls between 0.58 and 0.76, which gives t = 0.25;
            // smoothing makes that about 0.156, and the height is about 1.425 m where a straight
            // line would give 1.38 m.
            float t = (share - s0) / std::max(s1 - s0, 1e-6f);
            // Smoothstep: flat at every profile point, so panels meet with soft creases.
            t = t * t * (3 - 2 * t);
            return h0 + (h1 - h0) * t;
        }
    }
    return profile.back().second;
}

// The smoothed curve does not overshoot its points, so the largest point is also the peak of Top.
// An empty profile gives 0.
float CarStyle::Height() const {
    float h = 0;
    for (const auto& p : profile)
        h = std::max(h, p.second);
    return h;
}

const std::vector<CarStyle>& CarStyles() {
    // A local static is initialised once, even when several threads make the first call together.
    static const std::vector<CarStyle> styles = [] {
        // The values are matched to the fields of CarStyle by position, so a new field in the
        // middle of the struct shifts the numbers after it, often without a compile error. The
        // last five are fourDoors, rearFlare, bedFront, bedFloor and sideGlassFrom. A bedFront of
        // -1 lies behind the rear bumper and so means no bed; the Pickup's 0.44 ends its bed 0.44
        // × 5.2, about 2.29 m, from the rear. The Van's 0.62 starts its side windows about 3.04 m
        // from the rear.
        std::vector<CarStyle> s;
        // Short, tall cabin, steep rear.
        s.push_back({"Hatchback",
                     {0.95f, 0.45f, 0.08f, 1},
                     3.9f,
                     1.75f,
                     0.26f,
                     0.95f,
                     0.82f,
                     {{0, 0.90f},
                      {0.03f, 1.05f},
                      {0.10f, 1.46f},
                      {0.14f, 1.50f},
                      {0.58f, 1.50f},
                      {0.76f, 1.02f},
                      {0.96f, 0.90f},
                      {1, 0.80f}},
                     true,
                     0,
                     -1,
                     0,
                     0});
        // Three boxes: bonnet, cabin, boot.
        s.push_back({"Sedan",
                     {0.12f, 0.42f, 0.90f, 1},
                     4.6f,
                     1.8f,
                     0.26f,
                     0.93f,
                     0.80f,
                     {{0, 0.82f},
                      {0.04f, 0.95f},
                      {0.20f, 0.97f},
                      {0.34f, 1.43f},
                      {0.38f, 1.45f},
                      {0.60f, 1.45f},
                      {0.72f, 0.99f},
                      {0.96f, 0.88f},
                      {1, 0.78f}},
                     true,
                     0,
                     -1,
                     0,
                     0});
        // Cab and an open bed, high ground clearance.
        s.push_back({"Pickup",
                     {0.85f, 0.12f, 0.12f, 1},
                     5.2f,
                     1.9f,
                     0.40f,
                     1.18f,
                     0.84f,
                     {{0, 1.14f},
                      {0.02f, 1.18f},
                      {0.43f, 1.18f},
                      {0.47f, 1.74f},
                      {0.49f, 1.80f},
                      {0.66f, 1.80f},
                      {0.76f, 1.25f},
                      {0.96f, 1.16f},
                      {1, 1.05f}},
                     false,
                     0,
                     0.44f,
                     0.78f,
                     0});
        // Long bonnet, wide rear arches, low roof.
        s.push_back({"Muscle",
                     {0.98f, 0.80f, 0.10f, 1},
                     4.8f,
                     1.9f,
                     0.24f,
                     0.88f,
                     0.78f,
                     {{0, 0.80f},
                      {0.03f, 0.92f},
                      {0.16f, 0.94f},
                      {0.33f, 1.32f},
                      {0.36f, 1.35f},
                      {0.52f, 1.35f},
                      {0.63f, 0.94f},
                      {0.96f, 0.88f},
                      {1, 0.76f}},
                     false,
                     0.09f,
                     -1,
                     0,
                     0});
        // Low, sloped fastback roof.
        s.push_back({"Coupe",
                     {0.55f, 0.20f, 0.85f, 1},
                     4.4f,
                     1.8f,
                     0.22f,
                     0.84f,
                     0.76f,
                     {{0, 0.80f},
                      {0.03f, 0.88f},
                      {0.08f, 0.92f},
                      {0.44f, 1.28f},
                      {0.48f, 1.30f},
                      {0.58f, 1.30f},
                      {0.70f, 0.90f},
                      {0.96f, 0.80f},
                      {1, 0.70f}},
                     false,
                     0.03f,
                     -1,
                     0,
                     0});
        // Tall box, short nose.
        s.push_back(
            {"Van",
             {0.45f, 0.85f, 0.15f, 1},
             4.9f,
             1.95f,
             0.28f,
             1.12f,
             0.93f,
             {{0, 1.94f}, {0.02f, 2.0f}, {0.80f, 2.0f}, {0.90f, 1.22f}, {0.97f, 1.08f}, {1, 0.98f}},
             false,
             0,
             -1,
             0,
             0.62f});
        return s;
    }();
    return styles;
}

}  // namespace crumple::modelgen
