#pragma once

#include "Draft.h"

namespace crumple::modelgen {

/// The game's logo: a red hatchback with a crumpled door over the name in yellow block letters
/// with a dark outline, on a transparent background; `width` × width / 2 pixels.
DraftTexture Logo(int width);

/// The game's icon: the logo's hatchback on a rounded yellow tile with the logo's dark outline,
/// `size` × `size` pixels. The name is left out: no size of an icon would let it be read.
DraftTexture Icon(int size);

}  // namespace crumple::modelgen
