#pragma once

#include <vector>

#include "pickups/UpgradeTargets.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"

namespace crumple::platform {
class Collider;
}

namespace crumple::combat {

class CarHealth;

/// The health operation chosen for a contact: a call takes that much health from the car it
/// names, and does nothing once that car is gone. A plain value, so that choosing one for every
/// contact costs no allocation.
struct DamageAction {
    platform::Ref<CarHealth> health;

    explicit operator bool() const { return static_cast<bool>(health); }
    void operator()(int amount) const;
};

/// Turns a car's collisions into health loss: hitting the arena hurts this car, hitting another
/// car hurts that one, by the closing speed up to a cap, with a half-second cooldown.
class CarDamage : public pickups::UpgradableDamage {
public:
    static constexpr float DownSpeedRatio = 10;
    static constexpr float ForwardDamageRatio = 0.6f;
    static constexpr float forwardThrashold = 0.8f;
    static constexpr float DownThrashold = -0.9f;
    static constexpr float BaseDamageValue = 1;
    static constexpr float Cooldown = 0.5f;  ///< (s) after a counted hit

    float collisionDamage = 90;           ///< damage at or above maxDmamageSpeed
    float minRelativeSpeedToDamage = 20;  ///< (m/s) a hit counts only above this
    float maxDmamageSpeed = 60;           ///< (m/s) where the damage reaches collisionDamage
    float minRandomRatio = 0.99f;
    float maxRandomRatio = 1;
    float damageRatio = 1;  ///< multiplier of the damage dealt while the damage boost runs
    std::vector<platform::Ref<platform::Collider>> localColliders;  ///< the car's own colliders
    platform::LayerMask damageSelf{0};   ///< layers whose contact hurts this car
    platform::LayerMask damageOther{0};  ///< layers whose contact hurts the car hit
    platform::Ref<CarHealth> carHealth;
    /// Game time (s) from which contacts count again. Kept to the clock's full precision: a
    /// float rounds the clock ever more coarsely as the run goes on, so that the same hit would
    /// count or not depending on how long the game had been running.
    double NextCollisionTime = 0;
    float currentDamageRatio = BaseDamageValue;
    DamageAction damageAction;

    /// The damage boost: raises the damage this car deals while it runs.
    void OnUpgrade(bool isUpgrade) override;

    void OnCreate() override;
    bool ListensForContacts() const override { return true; }
    void OnCollisionBegin(const platform::Collision& collision) override;

    static void DescribeFields(platform::FieldList<CarDamage>& fields);
};

}  // namespace crumple::combat
