#pragma once

#include "ArenaLayout.h"
#include "Draft.h"

namespace crumple::modelgen {

/// Builds the demolition yard over the arena's colliders: each collider gets a node of the
/// same name, pose and size (ground, striped walls, concrete obstacles, chevroned ramps), plus
/// tyre stacks filling the corners and floodlight poles behind the walls, which have no
/// colliders of their own.
DraftModel BuildArena(const ArenaLayout& layout);

}  // namespace crumple::modelgen
