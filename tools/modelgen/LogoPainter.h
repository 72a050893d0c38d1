#pragma once

#include "Draft.h"

namespace crumple::modelgen {

/// The game's logo: a red hatchback with a crumpled door over the name in yellow block letters
/// with a dark outline, on a transparent background; `width` × width / 2 pixels.
DraftTexture Logo(int width);

/// The home screen icon of the installed game: the logo on the logo screen's dark background,
/// opaque and square, `size` × `size` pixels.
DraftTexture AppIcon(int size);

}  // namespace crumple::modelgen
