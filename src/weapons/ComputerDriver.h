#pragma once

#include "platform/scene/Component.h"

namespace crumple::weapons {

/// A car's computer driver, as the weapons see it: the stun switches it off while the car
/// stands, and a car driven by one never plays the autopilot's weapons. The match's AI driver
/// is one.
class ComputerDriver : public platform::Component {};

}  // namespace crumple::weapons
