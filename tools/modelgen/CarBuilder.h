#pragma once

#include "CarLayout.h"
#include "CarStyle.h"
#include "Draft.h"

namespace crumple::modelgen {

/// A whole car model. Its node tree, which car templates and the loader rely on:
///   <Car>                  root, at the car's origin
///     Body                 the hull: sub-mesh 0 "Paint" (paintable), 1 "Trim",
///                          2 "Headlight", 3 "TailLight"
///     Glass/Windscreen, Glass/Rear, Glass/FrontLeft, Glass/FrontRight
///     Glass/RearLeft, Glass/RearRight   (four-door cars and vans only)
///     Wheels/FL, Wheels/FR, Wheels/RL, Wheels/RR   node origin at the parked wheel centre
DraftModel BuildCar(const CarStyle& style, const CarLayout& layout);

}  // namespace crumple::modelgen
