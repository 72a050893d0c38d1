#pragma once

#include "pickups/UpgradeTargets.h"
#include "platform/core/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"

namespace crumple::platform {
class ParticleSystem;
class SpriteRenderer;
class Transform;
class VehicleController;
}  // namespace crumple::platform

namespace crumple::pickups {
class UpgradeItemUI;
}

namespace crumple::combat {

class HealthGui;

/// A car's hit points: takes damage (scaled by its armour ratio) and healing, shows the health
/// on the car's floating bar or on the HUD, smokes below a quarter, and at zero stops the car,
/// sets it on fire and takes it off the match roster.
class CarHealth : public pickups::UpgradableHealth {
public:
    static constexpr float LowHealthRatio = 0.25f;
    static constexpr float VeryLowHealthRatio = 0.1f;
    static constexpr platform::Color Red{1, 0, 0, 1};
    static constexpr platform::Color Yellow{1, 0.92156863f, 0.015686275f, 1};
    static constexpr platform::Color Green{0, 1, 0, 1};

    int maxHealth = 100;
    float damageRatio = 1;         ///< multiplier of the damage taken, normally
    float upgradeDamageRatio = 1;  ///< multiplier of the damage taken while armour runs
    platform::Ref<platform::ParticleSystem> smoke;
    platform::Ref<platform::ParticleSystem> fire;
    platform::Ref<platform::Transform> healthBar;  ///< the floating bar's fill, scaled along x
    platform::Ref<platform::VehicleController> carController;
    platform::Ref<platform::SpriteRenderer> healthSprite;
    platform::Ref<HealthGui> healthUI;
    /// The HUD's repair item: its video button shows while the player's health is low.
    platform::Ref<pickups::UpgradeItemUI> upgradeUI;
    int currentHealth = 0;
    int lowHealth = 0;
    int veryLowHealth = 0;
    bool isDead = false;
    float currentDamageRatio = 1;

    int MaxHealth() const override { return maxHealth; }
    int CurrentHealth() const override { return currentHealth; }

    /// Takes `value` hit points scaled by the armour ratio in force.
    void Damage(int value);
    void ChangeHealth(int value) override;
    /// Switches to the armour ratio while the armour boost runs.
    void OnUpgrade(bool isUpgrade) override;
    /// Removes the floating bar; the player's car shows its health on the HUD instead.
    void DestroyHealthBar();
    platform::Color HealthColor() const;

    void OnCreate() override;

    static void DescribeFields(platform::FieldList<CarHealth>& fields);

private:
    void RefreshDisplay();
    void Eliminate();
};

}  // namespace crumple::combat
