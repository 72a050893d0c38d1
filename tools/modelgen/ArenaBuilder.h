#pragma once

#include "ArenaLayout.h"
#include "Draft.h"

namespace crumple::modelgen {

/// Builds the demolition yard over the arena's colliders: each collider gets a node of the
/// same name, pose and size (ground, striped walls, concrete obstacles, chevroned ramps, tyre
/// walls, shipping containers), plus what has no collider of its own: tyre stacks filling the
/// corners, banners on the walls, floodlight poles, fences and grandstands behind them.
DraftModel BuildArena(const ArenaLayout& layout);

}  // namespace crumple::modelgen
