#include "combat/CarHealth.h"

#include <algorithm>

#include "combat/CombatReferee.h"
#include "combat/HealthGui.h"
#include "pickups/UpgradeItemUI.h"
#include "pickups/UpgradeUI.h"
#include "platform/core/Saturate.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/vehicle/VehicleController.h"

namespace crumple::combat {

void CarHealth::OnCreate() {
    isDead = false;
    currentHealth = maxHealth;
    // The thresholds are whole points, rounded down: 25 and 10 for a maximum of 100, but 12 and 5
    // for 50.
    lowHealth = static_cast<int>(static_cast<float>(maxHealth) * LowHealthRatio);
    veryLowHealth = static_cast<int>(static_cast<float>(maxHealth) * VeryLowHealthRatio);
    carController = Object().GetComponent<platform::VehicleController>();
    if (healthBar)
        healthSprite = healthBar->Object().GetComponentInChildren<platform::SpriteRenderer>();
    healthUI = GetScene().FindObjectOfType<HealthGui>();
    // When the HUD has a Fix item, it replaces whatever upgradeUI was set to in the fields.
    if (const auto* hud = GetScene().FindObjectOfType<pickups::UpgradeUI>())
        upgradeUI = hud->GetItem(pickups::PickUpType::Fix);
    if (upgradeUI)
        upgradeUI->AdsActive(false);
    currentDamageRatio = damageRatio;
}

// The scaled amount loses its fraction: 45 points at a ratio of 0.5 make 22.5 and cost 22, and a
// hit that scales to less than one point costs nothing.
void CarHealth::Damage(int value) {
    // Health is clamped to 0…maxHealth anyway, so a product beyond the int range loses nothing.
    ChangeHealth(-platform::TruncToInt(currentDamageRatio * static_cast<float>(value)));
}

void CarHealth::ChangeHealth(int value) {
    if (isDead)
        return;
    // Summed in 64 bits, because a very large healing value added to the current health would
    // overflow an int before the clamp could act.
    long long sum = static_cast<long long>(currentHealth) + value;
    currentHealth = static_cast<int>(std::clamp<long long>(sum, 0, maxHealth));
    RefreshDisplay();
    // With a threshold of 25, damage down to 24 starts the smoke and healing to 26 stops it; at
    // exactly 25 it stays as it was.
    if (smoke) {
        if (value < 0 && currentHealth < lowHealth) {
            smoke->emitting = true;
        } else if (value >= 1 && currentHealth > lowHealth) {
            smoke->emitting = false;
        }
    }
    if (currentHealth <= 0)
        Eliminate();
}

// For a maximum of 100, 0 to 9 is red, 10 to 24 yellow and 25 upward green.
platform::Color CarHealth::HealthColor() const {
    if (currentHealth < veryLowHealth)
        return Red;
    if (currentHealth < lowHealth)
        return Yellow;
    return Green;
}

void CarHealth::RefreshDisplay() {
    float fraction = static_cast<float>(currentHealth) / static_cast<float>(maxHealth);
    platform::Color color = HealthColor();
    // The HUD is written only by a car without a floating bar, so the cars that have one do not
    // overwrite each other's reading there.
    if (healthBar) {
        healthBar->localScale.x = fraction;
        if (healthSprite)
            healthSprite->color = color;
    } else if (healthUI) {
        healthUI->SetHealth(fraction, color);
        if (upgradeUI)
            upgradeUI->AdsActive(fraction < LowHealthRatio);
    }
}

void CarHealth::Eliminate() {
    isDead = true;
    // A health on something that is not a car (a modder's crate) burns but leaves no roster.
    if (carController) {
        carController->canControl = false;
        carController->engineRunning = false;
        carController->handbrakeInput = 1;
    }
    if (fire)
        fire->Object().SetActive(true);
    auto* referee = GetScene().FindObjectOfType<CombatReferee>();
    if (referee && carController)
        StartRoutine(referee->TakeOut(carController));
    if (healthBar)
        healthBar->Object().SetActive(false);
}

void CarHealth::OnUpgrade(bool isUpgrade) {
    currentDamageRatio = isUpgrade ? upgradeDamageRatio : damageRatio;
}

void CarHealth::DestroyHealthBar() {
    if (!healthBar)
        return;
    // The bar's parent goes too when there is one, since healthBar is only the fill; without a
    // parent the fill alone is destroyed.
    if (platform::Transform* root = healthBar->Parent()) {
        GetScene().DestroyImmediate(root->Object());
    } else {
        GetScene().DestroyImmediate(healthBar->Object());
    }
}

void CarHealth::DescribeFields(platform::FieldList<CarHealth>& fields) {
    // The health fraction divides by maxHealth.
    fields.Field("maxHealth", &CarHealth::maxHealth)
        .Min(1)
        .Field("damageRatio", &CarHealth::damageRatio)
        .Min(0)
        .Field("upgradeDamageRatio", &CarHealth::upgradeDamageRatio)
        .Min(0)
        .Field("smoke", &CarHealth::smoke)
        .Field("fire", &CarHealth::fire)
        .Field("healthBar", &CarHealth::healthBar)
        .Field("upgradeUI", &CarHealth::upgradeUI);
}

}  // namespace crumple::combat
