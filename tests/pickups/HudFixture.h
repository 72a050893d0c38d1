#pragma once

#include <string>
#include <vector>

#include "match/MatchComponents.h"
#include "pickups/CarPickUpManager.h"
#include "pickups/Upgrade.h"
#include "pickups/UpgradeUI.h"
#include "pickups/UsableUpgradeItemUI.h"
#include "pickups/UseBoosterUI.h"
#include "platform/scene/Scene.h"
#include "support/TestApp.h"

namespace crumple::testing {

/// An upgrade that counts what reaches it.
class CountingUpgrade : public pickups::Upgrade {
public:
    void OnPickUp() override { ++pickups; }
    void Use() override { ++uses; }
    int pickups = 0;
    int uses = 0;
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
        for (int i = 0; i < pickups::PickUpTypeCount; ++i) {
            auto type = static_cast<pickups::PickUpType>(i);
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
            item->indicator->fillAmount = 0.5f;
            item->adsButton = scene.CreateObject("Ads", &object.GetTransform());
            upgradeUI->itemUIs.emplace_back(item);
            items.push_back(item);
        }
    }

    pickups::UpgradeItemUI& Item(pickups::PickUpType type) { return *upgradeUI->GetItem(type); }
    pickups::UsableUpgradeItemUI& UsableItem(pickups::PickUpType type) {
        return dynamic_cast<pickups::UsableUpgradeItemUI&>(Item(type));
    }

    TestApp app;
    pickups::UpgradeUI* upgradeUI = nullptr;
    pickups::UseBoosterUI* booster = nullptr;
    std::vector<pickups::UpgradeItemUI*> items;
};

}  // namespace crumple::testing
