#pragma once

#include <vector>

#include "Draft.h"

namespace crumple::modelgen {

/// The white shapes of the on-screen driving controls, on transparent backgrounds and smoothed
/// at their edges; the interface tints them. The round ones fill `size` × `size` pixels.
/// A ring along the rim of a round button, `width` of its radius thick (0 to 1).
DraftTexture Ring(int size, float width);
/// A capsule `width` × `height` pixels: the tall throttle pedal; with `rim` > 0 only its
/// outline, that many pixels thick.
DraftTexture Capsule(int width, int height, float rim = 0);
/// A bold arrow pointing left, or right when `right`.
DraftTexture SteerArrow(int size, bool right);
/// Two chevrons pointing up: the throttle's "go".
DraftTexture ThrottleChevrons(int size);
/// The brake warning lamp: a ring between two arcs with an exclamation mark inside.
DraftTexture BrakeLamp(int size);

/// Every image above at the sizes the HUD uses, named for the files under assets/ui.
std::vector<DraftTexture> HudImages();

}  // namespace crumple::modelgen
