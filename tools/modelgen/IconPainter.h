#pragma once

#include "Draft.h"

namespace crumple::modelgen {

// The garage interface's icons, each `size` × `size` pixels on a transparent background with
// edges smoothed over about a pixel and a half, so that they stay clean drawn at a third of it.

/// A gold coin seen face on: a bright face with a star, a darker milled rim, a shine at the top
/// left. Drawn in its own colours (the interface tints it white).
DraftTexture Coin(int size);
/// A white padlock (shackle, body, keyhole cut through), for tinting.
DraftTexture Padlock(int size);
/// The rewarded video's badge: a blue rounded square with a white play triangle.
DraftTexture VideoBadge(int size);
/// A white rounded-square outline that frames the chosen paint swatch, for tinting.
DraftTexture SwatchFrame(int size);

}  // namespace crumple::modelgen
