#pragma once

#include "Draft.h"

namespace crumple::modelgen {

/// The garage showroom: a turntable about 7 m across at the origin (its top 0.25 m up, where
/// the car stands), a floor, a ring of walls 13 m out with a yellow band, and glowing ceiling
/// panels over the stand. Nodes: "Floor", "Stand", "Walls", "Lamps".
DraftModel BuildGarage();

}  // namespace crumple::modelgen
