#pragma once

#include <string>

namespace crumple::platform {
class VehicleController;
}

namespace crumple::match {

/// A car as the player sees it: its paint and its model, "Red Pickup"; the model alone while it
/// has no paint.
std::string CarName(const platform::VehicleController& car);

/// A placing as a player reads it: "1st of 6", "3rd of 6".
std::string PlacingText(int place, int cars);

}  // namespace crumple::match
