/*
 * Checks how cars, their upgrades and the HUD items find each other and pass on pickups, rewards
 * and button presses. Most tests build cars whose upgrades merely count calls, so what reached an
 * upgrade can be read directly; the key test also uses a real upgraded car to see the nitro burn.
 * The player flag decides who subscribes to rewards and who drives the indicators. The HUD buttons
 * and keys act on the one car last handed to the booster panel.
 */
#include <gtest/gtest.h>

#include "pickups/BoosterShortcuts.h"
#include "pickups/HudFixture.h"
#include "platform/app/InputSystem.h"
#include "platform/input/InputState.h"

namespace crumple::testing {
namespace {

using pickups::PickUpType;

/// A car object carrying one counting upgrade per kind and the manager, created like a clone.
struct CountingCar {
    // The upgrades are added before the manager and everything wakes together on activation. Only
    // then is the role set, so the manager already has its upgrades when it learns whose car this
    // is.
    CountingCar(HudFixture& hud, const std::string& name, bool isPlayer) {
        auto& object = hud.app.Scene().CreateObject(name);
        object.SetActive(false);
        for (int i = 0; i < pickups::PickUpTypeCount; ++i) {
            auto& upgrade = object.AddComponent<CountingUpgrade>();
            upgrade.type = static_cast<PickUpType>(i);
            upgrades.push_back(&upgrade);
        }
        manager = &object.AddComponent<pickups::CarPickUpManager>();
        object.SetActive(true);
        manager->SetIsPlayer(isPlayer);
    }
    // Works because the constructor adds the upgrades in the numeric order of the kinds, so the
    // kind is also the index.
    CountingUpgrade& Of(PickUpType type) { return *upgrades[static_cast<std::size_t>(type)]; }

    pickups::CarPickUpManager* manager = nullptr;
    std::vector<CountingUpgrade*> upgrades;
};

TEST(UpgradeHudTest, PlayerGainsEveryKindOpponentOnlyTheBoostsAndRepair) {
    HudFixture hud;
    CountingCar player(hud, "Player", true);
    CountingCar opponent(hud, "Opponent", false);
    for (int i = 0; i < pickups::PickUpTypeCount; ++i) {
        auto type = static_cast<PickUpType>(i);
        // Both managers get the same call; the difference in the counts comes from the role alone.
        player.manager->PickUp(type);
        opponent.manager->PickUp(type);
        bool opponentUses =
            type == PickUpType::Fix || type == PickUpType::Damage || type == PickUpType::Armor;
        EXPECT_EQ(player.Of(type).pickups, 1) << pickups::PickUpTypeName(type);
        EXPECT_EQ(opponent.Of(type).pickups, opponentUses ? 1 : 0) << pickups::PickUpTypeName(type);
    }
}

TEST(UpgradeHudTest, EveryCarGetsItsItemButOnlyThePlayerSubscribesToRewards) {
    HudFixture hud;
    CountingCar opponent(hud, "Opponent", false);
    CountingCar player(hud, "Player", true);
    for (int i = 0; i < pickups::PickUpTypeCount; ++i) {
        auto type = static_cast<PickUpType>(i);
        EXPECT_EQ(opponent.Of(type).UpgradeUI(), &hud.Item(type));
        EXPECT_FALSE(opponent.Of(type).AreNotifyUI());
        EXPECT_TRUE(player.Of(type).AreNotifyUI());
        // Both cars share this item, so one raise would pay both if the opponent had subscribed.
        // Each pass uses a new kind, which is why the player's count is exactly 1.
        hud.Item(type).OnReward.Raise();
        EXPECT_EQ(player.Of(type).pickups, 1);
        EXPECT_EQ(opponent.Of(type).pickups, 0);
    }
}

TEST(UpgradeHudTest, DisablingAnUpgradeTakesBackItsRewardSubscription) {
    HudFixture hud;
    CountingCar player(hud, "Player", true);
    auto& armor = player.Of(PickUpType::Armor);
    armor.SetEnabled(false);
    hud.Item(PickUpType::Armor).OnReward.Raise();
    EXPECT_EQ(armor.pickups, 0);
    // The player's upgrade was the sole subscriber, so the event must be left with no handler. A
    // handler left behind would keep pointing at a disabled upgrade.
    EXPECT_FALSE(hud.Item(PickUpType::Armor).OnReward.HasHandlers());
}

TEST(UpgradeHudTest, UpgradesStartWithAnEmptyIndicatorOnThePlayersHudOnly) {
    HudFixture hud;
    CountingCar opponent(hud, "Opponent", false);
    hud.app.Frames(1);
    // A frame with just an opponent leaves the indicator at 0.5, so that car has not written to
    // it. The player's car then empties it to 0.
    EXPECT_FLOAT_EQ(hud.Item(PickUpType::Damage).indicator->fillAmount, 0.5f);
    CountingCar player(hud, "Player", true);
    hud.app.Frames(1);
    EXPECT_FLOAT_EQ(hud.Item(PickUpType::Damage).indicator->fillAmount, 0.0f);
}

TEST(UpgradeHudTest, UseButtonsReachThePlayersUpgradeOfThatKind) {
    HudFixture hud;
    hud.booster->Use(4);  // no player's car yet: nothing to reach
    CountingCar player(hud, "Player", true);
    hud.booster->SetPlayerCar(player.manager);
    // The number 4 and the kind Mine name the same control. The count of 1 below also shows that
    // the earlier press without a car was dropped and not kept for later.
    hud.booster->Use(4);
    hud.booster->Use(PickUpType::StunBeam);
    EXPECT_EQ(player.Of(PickUpType::Mine).uses, 1);
    EXPECT_EQ(player.Of(PickUpType::StunBeam).uses, 1);
}

TEST(UpgradeHudTest, KeysPressTheSameControlsAsTheButtons) {
    HudFixture hud;
    platform::InputState input;
    hud.app.Scene().AddSystem<platform::InputSystem>(input);
    hud.booster->Object().AddComponent<pickups::BoosterShortcuts>();
    UpgradedCar car = hud.AddCar("Player", true);
    // The key changes before BeginFrame, which makes the change part of the frame that the scene
    // then runs.
    auto frameWith = [&](platform::Key key, bool down) {
        if (down)
            input.keys.Press(key);
        else
            input.keys.Release(key);
        input.BeginFrame();
        hud.app.Frames(1);
    };
    car.manager->PickUp(PickUpType::Nitro);
    frameWith(platform::Key::LeftShift, true);
    hud.app.Frames(10);  // held: one press, one burn
    // The torque stays at 500 while the key is held and falls back to 200 on release. A press
    // repeated on each held frame could switch the burn off again, and about 11 frames of burning
    // leave the tank near 98.
    EXPECT_EQ(car.controller->engineTorque, 500);
    frameWith(platform::Key::LeftShift, false);
    EXPECT_EQ(car.controller->engineTorque, 200);
    EXPECT_NEAR(car.nitro->Value(), 98, 1);

    CountingCar weapons(hud, "Weapons", true);
    // Moves the controls to the second car, so the keys below have to follow the panel and not the
    // car that was there first.
    hud.booster->SetPlayerCar(weapons.manager);
    frameWith(platform::Key::Q, true);
    frameWith(platform::Key::Q, false);
    frameWith(platform::Key::E, true);
    for (int i = 0; i < 5; ++i) {  // held down: still one press
        // Each pass begins a new input frame without another press, so the key counts as held and
        // the use count must stay at 1.
        input.BeginFrame();
        hud.app.Frames(1);
    }
    EXPECT_EQ(weapons.Of(PickUpType::Mine).uses, 1);
    EXPECT_EQ(weapons.Of(PickUpType::StunBeam).uses, 1);
}

TEST(UpgradeHudTest, ItemsLookedUpByKindTakeTheFirstOfTwo) {
    HudFixture hud;
    auto& extra = hud.app.Scene().CreateObject("Extra").AddComponent<pickups::UpgradeItemUI>();
    extra.type = PickUpType::Fix;
    // Position 2 is right behind the Fix item the HUD already has, so the list holds two of that
    // kind and the earlier one has to win.
    hud.upgradeUI->itemUIs.insert(hud.upgradeUI->itemUIs.begin() + 2, &extra);
    EXPECT_EQ(hud.upgradeUI->GetItem(PickUpType::Fix), hud.items[1]);
    hud.upgradeUI->itemUIs.clear();
    EXPECT_EQ(hud.upgradeUI->GetItem(PickUpType::Fix), nullptr);
}

TEST(UpgradeHudTest, CounterShowsChargesAndNoneLeftTurnsTheButtonOff) {
    HudFixture hud;
    auto& mine = hud.UsableItem(PickUpType::Mine);
    struct Case {
        int amount;
        const char* shown;
        bool interactable;
    };
    for (Case c : {Case{2, "2", true}, Case{0, "0", false}, Case{-1, "-1", false}}) {
        // Switched on again before each amount, so a button found off was turned off by this
        // amount and not by the previous one. A negative amount counts as none left but is shown
        // as it is.
        mine.SetInteracable(true);
        mine.SetAmount(c.amount);
        EXPECT_EQ(mine.amountText->text, c.shown);
        EXPECT_EQ(mine.useButton->interactable, c.interactable) << c.amount;
    }
    // Hides the whole text object, not just its content.
    mine.DisableAmount();
    EXPECT_FALSE(mine.amountText->Object().ActiveSelf());
}

}  // namespace
}  // namespace crumple::testing
