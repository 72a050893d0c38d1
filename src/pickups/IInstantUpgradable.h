#pragma once

namespace crumple::pickups {

/// A car component that a timed boost switches: true turns the boosted behaviour on, false
/// back off. The car's health (armour) and its collision damage (damage boost) implement it.
class IInstantUpgradable {
public:
    virtual ~IInstantUpgradable() = default;
    virtual void OnUpgrade(bool isUpgrade) = 0;
};

}  // namespace crumple::pickups
