#pragma once

#include "Draft.h"

namespace crumple::modelgen {

/// Generated images for the arena and the effects. Every one tiles seamlessly in both
/// directions and comes out the same on every run.

/// Packed dirt crossed by tyre tracks; `size` pixels square, meant to cover about 12 m.
DraftTexture DirtWithTyreTracks(int size);
/// Yellow and black chevrons pointing to the top of the image (toward v = 0).
DraftTexture Chevrons(int size);
/// Cast concrete, grain and stains near white so the vertex colours keep the tone, a darker
/// seam along two edges: one formwork panel, meant to cover 2 m.
DraftTexture Concrete(int size);
/// Four advertising boards stacked in rows of 8 : 1 (each row one board, v from `row`/4 to
/// (`row` + 1)/4): chevrons on orange, a chequered band on blue, hazard stripes on yellow and a
/// target on white.
DraftTexture Banners(int width);
/// A blue-white bolt running along v, fading to transparent at the edges of u; made to scroll
/// along its length.
DraftTexture BeamBolt(int width, int height);

}  // namespace crumple::modelgen
