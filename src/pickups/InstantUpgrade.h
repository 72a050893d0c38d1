#pragma once

#include "pickups/IInstantUpgradable.h"
#include "pickups/Upgrade.h"

namespace crumple::pickups {

/// A timed boost: each pickup adds `duration` seconds during which a car component runs
/// boosted; the indicator runs down over the whole run and the video button shows when it ends.
class InstantUpgrade : public Upgrade {
public:
    float duration = 10;        ///< (s) added by one pickup
    float currentDuration = 0;  ///< (s) left; 0 while idle
    float startDuration = 0;    ///< (s) the total of the current run
    /// The car component switched; found by the concrete boost when created, may be absent.
    IInstantUpgradable* upgradable = nullptr;

    /// Extends a running boost (never switching it off in between) or starts one.
    void OnPickUp() override;

    template <class T>
    static platform::FieldList<T>& DescribeBoostFields(platform::FieldList<T>& fields) {
        return DescribeUpgradeFields(fields).Field("duration", &InstantUpgrade::duration).Min(0);
    }

private:
    platform::Routine RunBoost();
};

}  // namespace crumple::pickups
