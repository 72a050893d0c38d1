#pragma once

#include "Draft.h"

namespace crumple::modelgen {

/// The game's logo: a red hatchback with a crumpled door over the name in yellow block letters
/// with a dark outline, on a transparent background; `width` × width / 2 pixels.
DraftTexture Logo(int width);

/// The home screen icon of the browser build: the logo on the logo screen's dark background,
/// opaque and square to the edges (phones cut their own shape out of it), `size` × `size` pixels.
DraftTexture AppIcon(int size);

/// The desktop's icon: the logo's hatchback on a rounded yellow tile with the logo's dark outline,
/// `size` × `size` pixels. The name is left out: no size of an icon would let it be read.
DraftTexture Icon(int size);

}  // namespace crumple::modelgen
