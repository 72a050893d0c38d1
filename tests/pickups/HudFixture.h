/*
 * Builds in code the HUD and the cars that the pickup tests share, without loading a scene file.
 * The HudFixture constructor registers the component types and makes one item for each pickup
 * kind; AddCar then builds a car with its upgrades, marks its role and, for a player's car,
 * connects it to the booster control. The raw pointers handed out refer to objects in the scene of
 * the fixture's app, so they must not be used after the fixture is destroyed.
 */
#pragma once

#include <string>
#include <vector>

#include "combat/CarDamage.h"
#include "combat/CarHealth.h"
#include "combat/HealthGui.h"
#include "match/MatchComponents.h"
#include "pickups/ArmorUpgrade.h"
#include "pickups/CarPickUpManager.h"
#include "pickups/DamageUpgrade.h"
#include "pickups/FixUpgrade.h"
#include "pickups/Nitro.h"
#include "pickups/Upgrade.h"
#include "pickups/UpgradeUI.h"
#include "pickups/UsableUpgradeItemUI.h"
#include "pickups/UseBoosterUI.h"
#include "platform/scene/Scene.h"
#include "platform/vehicle/VehicleController.h"
#include "support/TestApp.h"

namespace crumple::testing {

/// An upgrade that counts what reaches it.
class CountingUpgrade : public pickups::Upgrade {
public:
    // Neither override calls the base class, so a call leaves only its count behind.
    void OnPickUp() override { ++pickups; }
    void Use() override { ++uses; }
    int pickups = 0;
    int uses = 0;
};

/// A car with its health, collision damage and the four upgrades of its own (no wheels, no
/// weapons), as a car template carries them.
struct UpgradedCar {
    // Filled in by AddCar and not owned here: the components belong to the car's object in the
    // scene, and copying this struct copies the pointers, not the car.
    platform::VehicleController* controller = nullptr;
    combat::CarHealth* health = nullptr;
    combat::CarDamage* damage = nullptr;
    pickups::Nitro* nitro = nullptr;
    pickups::FixUpgrade* fix = nullptr;
    pickups::ArmorUpgrade* armor = nullptr;
    pickups::DamageUpgrade* damageBoost = nullptr;
    pickups::CarPickUpManager* manager = nullptr;
};

/// A HUD with one item per kind (each with an indicator and a video button; the nitro, mine and
/// beam items also with a counter and a use button) and a booster control, built in code.
class HudFixture {
public:
    HudFixture() {
        match::RegisterGameComponents(app.app.Registry());
        platform::Scene& scene = app.Scene();
        auto& hud = scene.CreateObject("Hud");
        upgradeUI = &hud.AddComponent<pickups::UpgradeUI>();
        booster = &hud.AddComponent<pickups::UseBoosterUI>();
        // The index is cast straight to the kind, so every kind from 0 to PickUpTypeCount - 1 gets
        // an item, and Item() can look up any of them.
        for (int i = 0; i < pickups::PickUpTypeCount; ++i) {
            auto type = static_cast<pickups::PickUpType>(i);
            // Only these three kinds are stored and used later, so only they get the larger item
            // type with a counter and a button.
            bool usable = type == pickups::PickUpType::Nitro || type == pickups::PickUpType::Mine ||
                          type == pickups::PickUpType::StunBeam;
            auto& object = scene.CreateObject(pickups::PickUpTypeName(type), &hud.GetTransform());
            pickups::UpgradeItemUI* item = nullptr;
            if (usable) {
                auto& usableItem = object.AddComponent<pickups::UsableUpgradeItemUI>();
                usableItem.amountText = scene.CreateObject("Amount", &object.GetTransform())
                                            .AddComponent<platform::Text>();
                usableItem.useButton = scene.CreateObject("Use", &object.GetTransform())
                                           .AddComponent<platform::Button>();
                item = &usableItem;
            } else {
                item = &object.AddComponent<pickups::UpgradeItemUI>();
            }
            item->type = type;
            item->indicator = scene.CreateObject("Indicator", &object.GetTransform())
                                  .AddComponent<platform::Image>();
            // Half full differs from both empty and full, so a test can tell an untouched
            // indicator from one that was emptied or refilled.
            item->indicator->fillAmount = 0.5f;
            item->adsButton = scene.CreateObject("Ads", &object.GetTransform());
            upgradeUI->itemUIs.emplace_back(item);
            items.push_back(item);
        }
    }

    /// A car made like a clone and then marked as the spawner marks it; the player's car shows
    /// its health on the HUD bar.
    UpgradedCar AddCar(const std::string& name, bool isPlayer, int maxHealth = 100) {
        platform::Scene& scene = app.Scene();
        // The HUD bar is made once, with the first player's car; a later one finds it in the
        // scene.
        if (isPlayer && !scene.FindObjectOfType<combat::HealthGui>()) {
            auto& bar = scene.CreateObject("HealthBar");
            // Kept inactive until its image is assigned.
            bar.SetActive(false);
            bar.AddComponent<combat::HealthGui>().healthBar = bar.AddComponent<platform::Image>();
            bar.SetActive(true);
        }
        auto& object = scene.CreateObject(name);
        // The car stays inactive until all components are added and their values set, as a
        // template would deliver them. The order counts for the nitro, which must find the torque
        // of 200 in place to record it as its default.
        object.SetActive(false);
        UpgradedCar car;
        car.controller = &object.AddComponent<platform::VehicleController>();
        car.controller->engineTorque = 200;
        car.health = &object.AddComponent<combat::CarHealth>();
        car.health->maxHealth = maxHealth;
        // While armour runs, the health's damage ratio is 0.5 instead of 1.
        car.health->upgradeDamageRatio = 0.5f;
        car.damage = &object.AddComponent<combat::CarDamage>();
        // While the damage boost runs, the damage ratio is 2 instead of 1.
        car.damage->damageRatio = 2;
        // Only opponents carry a floating bar under their own object.
        if (!isPlayer) {
            auto& bar = scene.CreateObject("Bar", &object.GetTransform());
            car.health->healthBar = scene.CreateObject("Fill", &bar.GetTransform()).GetTransform();
        }
        car.nitro = &object.AddComponent<pickups::Nitro>();
        // Differs from the engine's 200, so a test can read from the torque alone whether the
        // nitro burns.
        car.nitro->torque = 500;
        car.nitro->nitroParticles = scene.CreateObject("Flame", &object.GetTransform());
        car.fix = &object.AddComponent<pickups::FixUpgrade>();
        car.armor = &object.AddComponent<pickups::ArmorUpgrade>();
        car.damageBoost = &object.AddComponent<pickups::DamageUpgrade>();
        car.manager = &object.AddComponent<pickups::CarPickUpManager>();
        object.SetActive(true);
        // The role is set once the car is active and has all its upgrades.
        car.manager->SetIsPlayer(isPlayer);
        // The booster control follows one car, so adding a second player's car redirects it.
        if (isPlayer)
            booster->SetPlayerCar(car.manager);
        return car;
    }

    bool AdsShown(pickups::PickUpType type) { return Item(type).adsButton->ActiveSelf(); }
    float Indicator(pickups::PickUpType type) { return Item(type).indicator->fillAmount; }

    pickups::UpgradeItemUI& Item(pickups::PickUpType type) { return *upgradeUI->GetItem(type); }
    // Valid for Nitro, Mine and StunBeam only; for another kind the cast to a reference throws
    // std::bad_cast.
    pickups::UsableUpgradeItemUI& UsableItem(pickups::PickUpType type) {
        return dynamic_cast<pickups::UsableUpgradeItemUI&>(Item(type));
    }

    TestApp app;
    pickups::UpgradeUI* upgradeUI = nullptr;
    pickups::UseBoosterUI* booster = nullptr;
    // In the order of the PickUpType values, so an item's index equals its kind.
    std::vector<pickups::UpgradeItemUI*> items;
};

}  // namespace crumple::testing
