#include "garage/GarageController.h"

#include "ads/AdsManager.h"
#include "garage/CarLocked.h"
#include "garage/CarSettingsLevel.h"
#include "garage/PlayerMoney.h"
#include "garage/PrefsFlags.h"
#include "platform/app/AnalyticsSink.h"
#include "platform/app/InputSystem.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace crumple::garage {

namespace {

std::string OpenKey(int position) {
    return "Car" + std::to_string(position) + "Open";
}

void SetObjectActive(const platform::Ref<platform::Button>& button, bool active) {
    if (button)
        button->Object().SetActive(active);
}

}  // namespace

void GarageController::OnCreate() {
    instance_ = this;
    platform::PrefsStore& prefs = GetScene().GetEngine().Prefs();
    platform::PrefsStore::Transaction transaction(prefs);
    PrefsFlags::SetFlag(prefs, OpenKey(0), true);
    for (int i = 0; i < 4; ++i)
        prefs.SetInt("ColorState_0_" + std::to_string(i), 0);
    transaction.Commit();
}

void GarageController::OnStart() {
    StartRoutine(GarageStart());
}

platform::Routine GarageController::GarageStart() {
    money = Object().GetComponent<PlayerMoney>();
    int stored = GetScene().GetEngine().Prefs().GetInt("SelectedCarIndex", 0);
    // A choice from a longer car list of another build: show the first car, keep the save.
    if (stored < 0 || stored >= CarCount())
        stored = 0;
    selCarIndex = curCarIndex = stored;
    // By the end of the frame every car's paint has loaded its stored colours.
    co_await platform::EndOfFrame{};
    ShowCar(curCarIndex);
}

void GarageController::OnFrame() {
    const auto* input = platform::InputSystem::Of(GetScene());
    if (!input || cars.empty())
        return;
    using platform::GamepadButton;
    using platform::Key;
    bool next = input->keys.WasPressed(Key::Right);
    bool prev = input->keys.WasPressed(Key::Left);
    for (const auto& pad : input->gamepads.Pads()) {
        auto pressed = [&pad](GamepadButton b) {
            return pad.pressed.test(static_cast<std::size_t>(b));
        };
        next = next || pressed(GamepadButton::RightShoulder) || pressed(GamepadButton::DpadRight);
        prev = prev || pressed(GamepadButton::LeftShoulder) || pressed(GamepadButton::DpadLeft);
    }
    if (next)
        OnBtnNext();
    if (prev)
        OnBtnPrev();
}

void GarageController::ShowCar(int index) {
    if (index < 0 || index >= CarCount())
        return;
    for (const auto& car : cars) {
        if (car)
            car->SetActive(false);
    }
    if (cars[static_cast<std::size_t>(index)])
        cars[static_cast<std::size_t>(index)]->SetActive(true);
    CheckCarLock();
    RefreshColorSet();
}

CarLocked* GarageController::DisplayedLock() const {
    if (curCarIndex < 0 || curCarIndex >= CarCount())
        return nullptr;
    const auto& car = cars[static_cast<std::size_t>(curCarIndex)];
    return car ? car->GetComponent<CarLocked>() : nullptr;
}

CarSettingsLevel* GarageController::DisplayedPaint() const {
    if (curCarIndex < 0 || curCarIndex >= CarCount())
        return nullptr;
    const auto& car = cars[static_cast<std::size_t>(curCarIndex)];
    return car ? car->GetComponent<CarSettingsLevel>() : nullptr;
}

void GarageController::CheckCarLock() {
    CarLocked* lock = DisplayedLock();
    if (!lock)
        return;
    if (lock->carLocked)
        lock->carLocked =
            !PrefsFlags::GetFlag(GetScene().GetEngine().Prefs(), OpenKey(curCarIndex), false);
    if (lock->carLocked) {
        if (price)
            price->text = std::to_string(lock->carPrice);
        SetObjectActive(btnSelect, false);
        SetObjectActive(btnBuy, true);
    } else {
        SetObjectActive(btnSelect, curCarIndex != selCarIndex);
        SetObjectActive(btnBuy, false);
    }
}

void GarageController::OnBtnNext() {
    if (cars.empty())
        return;
    curCarIndex = curCarIndex + 1 >= CarCount() ? 0 : curCarIndex + 1;
    ShowCar(curCarIndex);
}

void GarageController::OnBtnPrev() {
    if (cars.empty())
        return;
    curCarIndex = curCarIndex <= 0 ? CarCount() - 1 : curCarIndex - 1;
    ShowCar(curCarIndex);
}

void GarageController::OnBtnBuy() {
    CarLocked* lock = DisplayedLock();
    if (!lock || !money)
        return;
    if (money->GetMoney() < lock->carPrice) {
        if (shop)
            shop->SetActive(true);
        return;
    }
    PlayerBuyCar();
}

void GarageController::PlayerBuyCar() {
    CarLocked* lock = DisplayedLock();
    if (!lock || !money)
        return;
    platform::PrefsStore& prefs = GetScene().GetEngine().Prefs();
    {
        // Coins, ownership and choice together: a crash never takes the coins without the car.
        platform::PrefsStore::Transaction transaction(prefs);
        money->AddMoney(-lock->carPrice, false);
        PrefsFlags::SetFlag(prefs, OpenKey(curCarIndex), true);
        lock->carLocked = false;
        selCarIndex = curCarIndex;
        ShowCar(curCarIndex);
        prefs.SetInt("SelectedCarIndex", selCarIndex);
        transaction.Commit();
    }
    GetScene().GetEngine().Analytics().CustomEvent("Player Buy Car " + std::to_string(curCarIndex));
}

void GarageController::OnBtnSelect() {
    if (curCarIndex < 0 || curCarIndex >= CarCount())
        return;
    selCarIndex = curCarIndex;
    GetScene().GetEngine().Prefs().SetInt("SelectedCarIndex", selCarIndex);
    ShowCar(curCarIndex);
}

void GarageController::SelectCar(int num) {
    if (num < 0 || num >= CarCount())
        return;
    curCarIndex = num;
    OnBtnSelect();
}

void GarageController::OnBtnFreeCoins() {
    if (ads::AdsManager* manager = ads::AdsManager::Instance())
        manager->ShowAdsReward(ads::AdsManager::FreeCoinsReward);
}

void GarageController::FreeCoinsReward() {
    if (money)
        money->AddMoney(freeCoinsReward, false);
}

void GarageController::SetColor(int num) {
    CarSettingsLevel* paint = DisplayedPaint();
    if (paint && !paint->IsLocked(num))
        paint->SetColor(num);
}

void GarageController::UnlockColor(int num) {
    CarLocked* lock = DisplayedLock();
    if (!lock || lock->carLocked)
        return;
    colorToUnlock = num;
    if (ads::AdsManager* manager = ads::AdsManager::Instance())
        manager->ShowAdsReward(ads::AdsManager::ColorUnlockReward);
}

void GarageController::OpenedRewardColor() {
    if (colorToUnlock >= 0 && colorToUnlock < static_cast<int>(colorLocker.size()) &&
        colorLocker[static_cast<std::size_t>(colorToUnlock)])
        colorLocker[static_cast<std::size_t>(colorToUnlock)]->SetActive(false);
    if (CarSettingsLevel* paint = DisplayedPaint())
        paint->OpenedRewardColor(colorToUnlock);
}

void GarageController::RefreshColorSet() {
    CarSettingsLevel* paint = DisplayedPaint();
    if (!paint) {
        if (colorsPanel)
            colorsPanel->SetActive(false);
        return;
    }
    if (colorsPanel)
        colorsPanel->SetActive(true);
    for (std::size_t i = 0; i < colorLocker.size(); ++i) {
        if (colorLocker[i])
            colorLocker[i]->SetActive(paint->IsLocked(static_cast<int>(i)));
    }
    for (std::size_t i = 0; i < colorButtons.size(); ++i) {
        if (!colorButtons[i])
            continue;
        bool inPalette = i < paint->colors.size();
        colorButtons[i]->Object().SetActive(inPalette);
        if (inPalette)
            colorButtons[i]->color = paint->colors[i];
    }
}

void GarageController::DescribeFields(platform::FieldList<GarageController>& fields) {
    fields.Field("freeCoinsReward", &GarageController::freeCoinsReward)
        .Field("cars", &GarageController::cars)
        .Required()
        .Field("menuSceneName", &GarageController::menuSceneName)
        .Field("price", &GarageController::price)
        .Field("btnBuy", &GarageController::btnBuy)
        .Field("btnSelect", &GarageController::btnSelect)
        .Field("shop", &GarageController::shop)
        .Field("colorsPanel", &GarageController::colorsPanel)
        .Field("colorLocker", &GarageController::colorLocker)
        .Field("colorButtons", &GarageController::colorButtons);
}

void GarageController::DescribeOperations(platform::OperationList<GarageController>& operations) {
    operations.Operation("OnBtnNext", &GarageController::OnBtnNext)
        .Operation("OnBtnPrev", &GarageController::OnBtnPrev)
        .Operation("OnBtnBuy", &GarageController::OnBtnBuy)
        .Operation("OnBtnSelect", &GarageController::OnBtnSelect)
        .Operation("SelectCar", &GarageController::SelectCar)
        .Operation("OnBtnFreeCoins", &GarageController::OnBtnFreeCoins)
        .Operation("OnBtnExit", &GarageController::OnBtnExit)
        .Operation("OnBtnShowRewardedVideo", &GarageController::OnBtnShowRewardedVideo)
        .Operation("SetColor", &GarageController::SetColor)
        .Operation("UnlockColor", &GarageController::UnlockColor)
        .Operation("OpenedTimeColor", &GarageController::OpenedTimeColor)
        .Operation("OnBtnUnlockColor", &GarageController::OnBtnUnlockColor);
}

}  // namespace crumple::garage
