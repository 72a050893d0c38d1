#pragma once

#include "Draft.h"

namespace crumple::modelgen {

/// A deployed mine, about 0.6 m across, standing on the model's origin: "Body" (a dark disc
/// with studs) and "Light" (the red lamp on top, its own node so it can blink).
DraftModel BuildMine();

/// The stun beam: "Bolt", two crossed strips 0.5 m wide from y = 0 to y = 1, to be stretched
/// along y to the target (it widens by scaling x and z alike). Its material is unlit and
/// see-through, textured with a bolt meant to scroll along the strips (v runs along them, one
/// copy per metre before stretching).
DraftModel BuildStunBeam();

}  // namespace crumple::modelgen
