#pragma once

#include <string>

#include "combat/CarHealth.h"
#include "match/AICarController.h"
#include "match/ArenaFixture.h"
#include "pickups/UsableUpgradeItemUI.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "weapons/CarStopper.h"
#include "weapons/UsableUpgrade.h"

namespace crumple::testing {

/// The arena of ArenaFixture with physics: a floor, and cars that are a body box tagged as the
/// car's main collider (no wheels), floating without gravity so that a push or a slide shows in
/// their velocity alone. Every car has a health of 100 and the stun.
class WeaponFixture {
public:
    static constexpr int CarLayer = 8;
    static constexpr int ArenaLayer = 9;

    WeaponFixture() {
        auto& floor = Scene().CreateObject("Floor");
        floor.SetLayer(ArenaLayer);
        auto& box = floor.AddComponent<platform::BoxCollider>();
        box.size = {400, 1, 400};
        box.center = {0, -0.5f, 0};
    }

    platform::Scene& Scene() { return arena.app.Scene(); }

    /// A car at `position` facing +z, its body from 0.05 m to 1.25 m above its origin.
    platform::VehicleController& AddCar(const std::string& name, platform::Vec3 position,
                                        bool aiDriver = false) {
        auto& root = Scene().CreateObject(name);
        root.SetActive(false);  // filled in first, created on activation, like a clone
        root.SetLayer(CarLayer);
        root.GetTransform().localPosition = position;
        auto& body = root.AddComponent<platform::Rigidbody>();
        body.mass = 1000;
        body.useGravity = false;
        auto& car = root.AddComponent<platform::VehicleController>();
        root.AddComponent<combat::CarHealth>().maxHealth = 100;
        if (aiDriver) {
            root.AddComponent<match::AICarController>()._AIType = match::AIType::ChaseTarget;
        }
        auto& stun = Scene().CreateObject("StunEffect", &root.GetTransform());
        stun.SetActive(false);
        root.AddComponent<weapons::CarStopper>().localEffect = stun;
        auto& hull = Scene().CreateObject("Body", &root.GetTransform());
        hull.SetLayer(CarLayer);
        hull.tag = "MainCollider";
        auto& collider = hull.AddComponent<platform::BoxCollider>();
        collider.size = {1.8f, 1.2f, 4};
        collider.center = {0, 0.65f, 0};
        root.SetActive(true);
        arena.controller->targets.emplace_back(car);
        return car;
    }

    /// A weapon of `type` on `car`, deployed from a point `placeAt` in the car's axes, with a
    /// HUD item of its own (counter, use button, cooldown indicator).
    weapons::UsableUpgrade& AddWeapon(platform::VehicleController& car, pickups::PickUpType type,
                                      const std::string& weaponTemplate, platform::Vec3 placeAt,
                                      bool isChild, int charges) {
        auto& place = Scene().CreateObject("Place", &car.GetTransform());
        place.GetTransform().localPosition = placeAt;
        auto& upgrade = car.Object().AddComponent<weapons::UsableUpgrade>();
        upgrade.type = type;
        upgrade.value = charges;
        upgrade.weaponTemplate = Template(weaponTemplate);
        upgrade.place = place.GetTransform();
        upgrade.isChild = isChild;
        auto& item = Scene().CreateObject("Item").AddComponent<pickups::UsableUpgradeItemUI>();
        item.type = type;
        item.indicator = item.Object().AddComponent<platform::Image>();
        item.amountText = Scene().CreateObject("Amount").AddComponent<platform::Text>();
        item.useButton = Scene().CreateObject("Use").AddComponent<platform::Button>();
        upgrade.SetUpgradeUI(&item);
        upgrade.SetIsPlayer(true);
        return upgrade;
    }

    platform::TemplateRef Template(const std::string& name) {
        return {name, arena.app.app.Assets().LoadTemplate(name)};
    }

    static combat::CarHealth& Health(platform::VehicleController& car) {
        return *car.Object().GetComponent<combat::CarHealth>();
    }
    static weapons::CarStopper& Stopper(platform::VehicleController& car) {
        return *car.Object().GetComponent<weapons::CarStopper>();
    }
    static platform::Rigidbody& Body(platform::VehicleController& car) {
        return *car.Object().GetComponent<platform::Rigidbody>();
    }
    static pickups::UsableUpgradeItemUI& Item(weapons::UsableUpgrade& upgrade) {
        return *dynamic_cast<pickups::UsableUpgradeItemUI*>(upgrade.UpgradeUI());
    }

    void RunFor(double seconds) { arena.app.RunFor(seconds); }
    double Now() { return arena.app.app.Time().Time(); }

    ArenaFixture arena;
};

}  // namespace crumple::testing
