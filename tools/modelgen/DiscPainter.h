#pragma once

#include "Draft.h"

namespace crumple::modelgen {

/// A white disc filling `size` × `size` pixels on a transparent background, its edge smoothed
/// over two pixels so that it stays round when the interface draws it smaller. Tinted, it makes
/// the round HUD buttons and their dials.
DraftTexture Disc(int size);

}  // namespace crumple::modelgen
