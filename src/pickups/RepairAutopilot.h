#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::pickups {

class PickUp;

/// While the autopilot drives the player's car (headless runs, a script's autopilot), sends it
/// to a repair lying close by once the car smokes, as a player would, rather than ramming on
/// until it burns. Without it the autopilot wins so rarely that the cars' prices cannot show in
/// its results. It looks only at where things are, so a seeded match stays the same match.
class RepairAutopilot : public platform::Component {
public:
    float hurtBelow = 0.25f;  ///< health fraction under which a repair is worth the detour
    float maxDistance = 40;   ///< a repair farther than this is left alone (m)

    void OnFrame() override;

    static void DescribeFields(platform::FieldList<RepairAutopilot>& fields);

private:
    std::vector<PickUp*> pickUps_;  ///< kept between frames, so a frame allocates nothing
};

}  // namespace crumple::pickups
