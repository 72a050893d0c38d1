#pragma once

#include "pickups/IInstantUpgradable.h"
#include "platform/scene/Component.h"

namespace crumple::pickups {

// The parts of a car the upgrades work on, as the upgrades see them. Car combat implements
// them (the car's health, its collision damage, its dented parts), so the upgrades find them
// on the car without knowing combat.

/// The car's hit points: the repair pays them back, the armour boost switches the ratio at
/// which it takes damage.
class UpgradableHealth : public platform::Component, public IInstantUpgradable {
public:
    virtual int MaxHealth() const = 0;
    virtual int CurrentHealth() const = 0;
    /// Adds `value` hit points (negative for damage) without scaling.
    virtual void ChangeHealth(int value) = 0;
};

/// The car's collision damage: the damage boost switches the ratio of the damage it deals.
class UpgradableDamage : public platform::Component, public IInstantUpgradable {};

/// A part that dents: the repair smooths out part of every dent.
class RepairablePart : public platform::Component {
public:
    /// Moves every dented vertex back toward rest by `fraction` (0 to 1), at once.
    virtual void RepairAll(float fraction) = 0;
};

}  // namespace crumple::pickups
