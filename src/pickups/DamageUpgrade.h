#pragma once

#include "pickups/InstantUpgrade.h"

namespace crumple::pickups {

/// The damage boost: while it runs the car's collisions deal damage at its boosted ratio.
class DamageUpgrade : public InstantUpgrade {
public:
    DamageUpgrade() { type = PickUpType::Damage; }
    void OnCreate() override;
    static void DescribeFields(platform::FieldList<DamageUpgrade>& fields);
};

}  // namespace crumple::pickups
