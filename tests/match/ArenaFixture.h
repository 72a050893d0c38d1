#pragma once

#include <string>
#include <vector>

#include "combat/CarHealth.h"
#include "garage/PlayerMoney.h"
#include "match/Anouncer.h"
#include "match/GameController.h"
#include "match/MatchComponents.h"
#include "match/Reward.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "support/TestApp.h"

namespace crumple::testing {

/// An arena built in code: the referee with its menus and texts, the wallet, the hit-reward
/// ticker and the announcer, and cars that are just a controller and a health (no wheels), so
/// that the match rules can be driven by hand.
class ArenaFixture {
public:
    ArenaFixture() {
        match::RegisterGameComponents(app.app.Registry());
        platform::Scene& scene = app.Scene();
        auto& canvas = scene.CreateObject("Canvas");
        auto text = [&](const std::string& name, platform::Transform* parent) -> platform::Text& {
            return scene.CreateObject(name, parent).AddComponent<platform::Text>();
        };
        auto& winMenu = scene.CreateObject("WinMenu", &canvas.GetTransform());
        auto& failMenu = scene.CreateObject("FailMenu", &canvas.GetTransform());
        auto& losePanel = scene.CreateObject("LosePanel", &failMenu.GetTransform());
        winMenu.SetActive(false);
        failMenu.SetActive(false);
        auto& purse = scene.CreateObject("Wallet").AddComponent<garage::PlayerMoney>();
        auto& rewardText = text("RewardText", &canvas.GetTransform());
        rewardText.Object().SetActive(false);
        auto& ticker = scene.CreateObject("Reward").AddComponent<match::Reward>();
        ticker.moneyTxt = rewardText;
        auto& announcerObject = scene.CreateObject("Anouncer");
        announcerObject.AddComponent<platform::AudioSource>().playOnAwake = false;
        announcer = &announcerObject.AddComponent<match::Anouncer>();

        controller = &scene.CreateObject("GameController").AddComponent<match::GameController>();
        controller->playerMoney = purse;
        controller->reward = ticker;
        controller->winMenu = winMenu;
        controller->failMenu = failMenu;
        controller->liveTargets = text("Live", &canvas.GetTransform());
        controller->winReward = text("WinReward", &winMenu.GetTransform());
        controller->loseReward = text("LoseReward", &losePanel.GetTransform());
        wallet = &purse;
        reward = &ticker;
    }

    /// A car on the roster: its controller, a health of `maxHealth`, optionally the player's.
    platform::VehicleController& AddCar(const std::string& name, bool isPlayer = false,
                                        int maxHealth = 100) {
        auto& object = app.Scene().CreateObject(name);
        object.SetActive(false);  // filled in first, created on activation, like a clone
        auto& car = object.AddComponent<platform::VehicleController>();
        object.AddComponent<combat::CarHealth>().maxHealth = maxHealth;
        object.SetActive(true);
        controller->targets.emplace_back(car);
        if (isPlayer)
            controller->player = car;
        return car;
    }

    static combat::CarHealth& Health(platform::VehicleController& car) {
        return *car.Object().GetComponent<combat::CarHealth>();
    }
    void Eliminate(platform::VehicleController& car) { Health(car).ChangeHealth(-100000); }

    TestApp app;
    match::GameController* controller = nullptr;
    garage::PlayerMoney* wallet = nullptr;
    match::Reward* reward = nullptr;
    match::Anouncer* announcer = nullptr;
};

}  // namespace crumple::testing
