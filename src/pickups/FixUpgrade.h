#pragma once

#include <vector>

#include "pickups/Upgrade.h"

namespace crumple::pickups {

class RepairablePart;
class UpgradableHealth;

/// The repair: one pickup pays back half of the car's maximum health in chunks over about five
/// seconds, then smooths out half of every dent.
class FixUpgrade : public Upgrade {
public:
    static constexpr int HealDivisor = 2;
    static constexpr float HealTime = 5.0f;  ///< (s) nominal length; full scale of the indicator
    static constexpr float TimeStep = 0.1f;  ///< (s) period of the repair

    platform::Ref<UpgradableHealth> carHealth;
    std::vector<platform::Ref<RepairablePart>> deformables;
    int fixValue = 0;  ///< health still owed; 0 while idle

    FixUpgrade() { type = PickUpType::Fix; }

    /// Restarts the repair with what was owed plus one more pickup's worth.
    void OnPickUp() override;
    /// Finds the car's health and deformable parts; one pickup heals MaxHealth / HealDivisor.
    void OnCreate() override;

    static void DescribeFields(platform::FieldList<FixUpgrade>& fields);

private:
    platform::Routine Repair();
};

}  // namespace crumple::pickups
