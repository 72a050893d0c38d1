#pragma once

#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

namespace crumple::platform {
class VehicleController;
}

namespace crumple::combat {

/// The match's referee as the fights see it: the cars still in the match, a car knocked out,
/// the coins that dents earn. The match implements it; the fights find it in their scene, and
/// without one (a garage, a test bench) nobody is knocked out of anything and nothing is paid.
class CombatReferee {
public:
    /// Every car still in the match.
    virtual const std::vector<platform::Ref<platform::VehicleController>>& Roster() const = 0;
    /// Takes `car` off the roster; the returned routine settles its elimination and runs on the
    /// car's own health.
    virtual platform::Routine TakeOut(platform::Ref<platform::VehicleController> car) = 0;
    /// Whether the match keeps a reward for dents to pay into.
    virtual bool PaysRewards() const = 0;
    /// Adds `coins` to the match's reward and gives back what was added.
    virtual int AddReward(int coins) = 0;
    /// Cheers a dent the player's car took (the announcer's voice).
    virtual void CheerHit() = 0;

protected:
    ~CombatReferee() = default;
};

}  // namespace crumple::combat
