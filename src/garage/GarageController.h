#pragma once

#include <string>
#include <vector>

#include "ads/RewardReceivers.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UiBinding.h"

namespace crumple::platform {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace crumple::platform

namespace crumple::garage {

class CarCardPanel;
class CarLocked;
class CarSettingsLevel;
class PlayerMoney;

/// Runs the garage: shows one car of `cars` at a time, buys locked cars with coins, stores the
/// car that the next arena spawns, pays free coins and drives the colour panel. Ownership is
/// stored under "Car" + position + "Open" and the choice under "SelectedCarIndex".
class GarageController : public platform::Component, public ads::GarageRewardReceiver {
public:
    /// The garage of the loaded scene, or null outside the garage.
    static GarageController* Instance() { return instance_.Get(); }

    int freeCoinsReward = 1000;
    std::vector<platform::Ref<platform::SceneObject>> cars;  ///< in the arena's order of cars
    std::string menuSceneName = "menu";
    int curCarIndex = 0;  ///< on display
    int selCarIndex = 0;  ///< driven in the next arena
    platform::Ref<PlayerMoney> money;
    platform::Ref<platform::Text> price;
    platform::Ref<platform::Button> btnBuy;
    platform::Ref<platform::Button> btnSelect;
    platform::Ref<platform::SceneObject> shop;
    platform::Ref<platform::SceneObject> colorsPanel;
    std::vector<platform::Ref<platform::SceneObject>> colorLocker;  ///< overlay i covers colour i
    int colorToUnlock = 0;
    /// Swatch i shows colour i of the displayed car's palette; swatches past it are hidden.
    std::vector<platform::Ref<platform::Image>> colorButtons;
    /// Mark i frames swatch i while colour i is the displayed car's chosen colour.
    std::vector<platform::Ref<platform::SceneObject>> colorChosen;
    platform::Ref<CarCardPanel> card;  ///< tells of the displayed car
    /// Opened by Play on a car not owned: it offers to buy it, or says what it costs.
    platform::Ref<platform::SceneObject> offer;
    platform::Ref<platform::Text> offerTitle;
    platform::Ref<platform::Text> offerBody;
    platform::Ref<platform::Button> offerBuy;        ///< shown when the coins are enough
    platform::Ref<platform::Button> offerFreeCoins;  ///< shown instead when they are not
    platform::UiBinding startMatch;                  ///< what Play does once the car is driven

    void OnBtnNext();
    void OnBtnPrev();
    /// Buys the displayed car, or opens the shop when the coins are short of its price.
    void OnBtnBuy();
    void OnBtnSelect();
    /// Starts the match with the displayed car when it is owned (selecting it first), or opens
    /// the offer for it; never starts with another car than the one on show.
    void OnBtnPlay();
    /// The offer's buy control: buys the displayed car and starts the match with it, or opens
    /// the shop when the coins are short.
    void OnBtnBuyAndPlay();
    void SelectCar(int num);
    /// Asks for the free-coins video; the coins come with FreeCoinsReward when it finishes.
    void OnBtnFreeCoins();
    void OnBtnExit() {}
    void OnBtnShowRewardedVideo() {}
    void FreeCoinsReward() override;
    void PlayerBuyCar();

    /// Paints the displayed car (colour buttons) with a colour it has unlocked; a locked one is
    /// refused, whatever reaches the button under its lock overlay.
    void SetColor(int num);
    /// Asks for the video that unlocks colour `num` of the displayed car, when it is owned.
    void UnlockColor(int num);
    /// The colour-unlock video finished: unlock, paint and store `colorToUnlock`.
    void OpenedRewardColor() override;
    void RefreshColorSet();
    void OpenedTimeColor() {}
    void OnBtnUnlockColor() {}

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    static void DescribeFields(platform::FieldList<GarageController>& fields);
    static void DescribeOperations(platform::OperationList<GarageController>& operations);

private:
    platform::Routine GarageStart();
    void ShowCar(int index);
    void CheckCarLock();
    void ShowCard();
    void OpenOffer();
    CarLocked* DisplayedLock() const;
    CarSettingsLevel* DisplayedPaint() const;
    int CarCount() const { return static_cast<int>(cars.size()); }

    inline static platform::Ref<GarageController> instance_;
};

}  // namespace crumple::garage
