#pragma once

#include "Draft.h"

namespace crumple::modelgen {

/// A wheel centred on its node: a dark tyre and a light rim with five spokes, so that its spin
/// shows. The axle is x; `outward` is -1 for a left wheel (rim facing -x), +1 for a right one.
DraftMesh BuildWheel(const std::string& name, float radius, float width, float outward,
                     int tyreMaterial, int rimMaterial);

}  // namespace crumple::modelgen
