#pragma once

#include "Draft.h"

namespace crumple::modelgen {

/// The game's logo: a red hatchback with a crumpled door over the name in yellow block letters
/// with a dark outline, on a transparent background; `width` × width / 2 pixels.
DraftTexture Logo(int width);

}  // namespace crumple::modelgen
