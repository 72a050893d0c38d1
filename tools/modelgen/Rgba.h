#pragma once

namespace crumple::modelgen {

/// A painted colour with straight (not premultiplied) alpha, each channel 0 to 1.
struct Rgba {
    float r, g, b, a;
};

/// `top` laid over `under` (the "over" operator of compositing).
inline Rgba Over(Rgba top, Rgba under) {
    float a = top.a + under.a * (1 - top.a);
    if (a <= 0)
        return {0, 0, 0, 0};
    auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

}  // namespace crumple::modelgen
