#pragma once

#include "pickups/InstantUpgrade.h"

namespace crumple::pickups {

/// The armour boost: while it runs the car's health takes damage at its armour ratio.
class ArmorUpgrade : public InstantUpgrade {
public:
    ArmorUpgrade() { type = PickUpType::Armor; }
    void OnCreate() override;
    static void DescribeFields(platform::FieldList<ArmorUpgrade>& fields);
};

}  // namespace crumple::pickups
