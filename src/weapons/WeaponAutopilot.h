#pragma once

#include <vector>

#include "pickups/PickUpType.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"

namespace crumple::platform {
class VehicleController;
}

namespace crumple::weapons {

class UsableUpgrade;

/// Plays the weapons of the player's car while the autopilot drives it (headless runs, a
/// script's autopilot), so that simulated matches see mines and stuns: a mine when an opponent
/// follows close behind, the stun beam when one is close ahead within the beam's width. It
/// looks only at where the cars are, so a seeded match stays the same match.
class WeaponAutopilot : public platform::Component {
public:
    float mineRange = 12;        ///< an opponent at most this far behind gets a mine (m)
    float mineHalfWidth = 3;     ///< and at most this far to either side (m)
    float beamRange = 18;        ///< an opponent at most this far ahead gets the beam (m)
    float beamHalfWidth = 1.2f;  ///< and at most this far to either side (m)

    /// Notes the car's weapons; they come with its template.
    void OnStart() override;
    void OnFrame() override;

    static void DescribeFields(platform::FieldList<WeaponAutopilot>& fields);

private:
    bool Driving(const platform::VehicleController& car) const;
    /// The car's weapon of `type`, when it has one that can be used now.
    UsableUpgrade* Ready(pickups::PickUpType type) const;

    std::vector<platform::Ref<UsableUpgrade>> upgrades_;  ///< this object's, in their order
};

}  // namespace crumple::weapons
