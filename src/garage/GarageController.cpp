/*
 * Keeps the car on display, the car chosen for the arena and the stored progress in step. Buttons
 * and gamepad shoulders change `curCarIndex` and then call ShowCar, which switches the car objects
 * and refreshes the lock, the card and the colour panel in that order. Buying and selecting also
 * set `selCarIndex` and write it to the preferences. Rewards come in two halves: one method asks
 * the ads manager for a video, and a separate callback later pays the coins or opens the colour.
 */
#include "garage/GarageController.h"

#include "ads/AdsManager.h"
#include "garage/CarCard.h"
#include "garage/CarCardPanel.h"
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

// Position 2 gives "Car2Open". Since the key follows the position, reordering `cars` would hand a
// stored purchase to a different car.
std::string OpenKey(int position) {
    return "Car" + std::to_string(position) + "Open";
}

void SetObjectActive(const platform::Ref<platform::Button>& button, bool active) {
    if (button)
        button->Object().SetActive(active);
}

}  // namespace

void GarageController::OnCreate() {
    // CarSettingsLevel looks this instance up when it starts, to tell a garage car from an arena
    // car.
    instance_ = this;
    platform::PrefsStore& prefs = GetScene().GetEngine().Prefs();
    platform::PrefsStore::Transaction transaction(prefs);
    // The first car is marked owned each time the garage is created, so the fallback to index 0 in
    // GarageStart lands on a car the player has.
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
    // Both indices start equal, so the garage opens on the chosen car. With an empty list they are
    // 0 and ShowCar returns at once.
    selCarIndex = curCarIndex = stored;
    // By the end of the frame every car's paint has loaded its stored colours.
    co_await platform::EndOfFrame{};
    ShowCar(curCarIndex);
}

void GarageController::OnFrame() {
    // The arrows, the d-pad and the stick move the focus over the garage's controls; the
    // shoulders browse the cars wherever the focus is.
    const auto* input = platform::InputSystem::Of(GetScene());
    if (!input || cars.empty())
        return;
    using platform::GamepadButton;
    bool next = false;
    bool prev = false;
    // Presses from all pads are merged first, so two pads pressing the same shoulder in one frame
    // move a single step. If both shoulders are pressed, the two calls below cancel out and the
    // display ends where it began.
    for (const auto& pad : input->gamepads.Pads()) {
        next = next || pad.pressed.test(static_cast<std::size_t>(GamepadButton::RightShoulder));
        prev = prev || pad.pressed.test(static_cast<std::size_t>(GamepadButton::LeftShoulder));
    }
    if (next)
        OnBtnNext();
    if (prev)
        OnBtnPrev();
}

void GarageController::ShowCar(int index) {
    if (index < 0 || index >= CarCount())
        return;
    // Every car is switched off before one is switched on, so the previous car need not be known.
    // An empty slot is skipped.
    for (const auto& car : cars) {
        if (car)
            car->SetActive(false);
    }
    if (cars[static_cast<std::size_t>(index)])
        cars[static_cast<std::size_t>(index)]->SetActive(true);
    // CheckCarLock has to come before ShowCard: it clears `carLocked` on a car found owned, and
    // the card reads that flag. These three steps work from `curCarIndex`, not from `index`, so
    // callers set it before calling ShowCar.
    CheckCarLock();
    ShowCard();
    RefreshColorSet();
}

void GarageController::ShowCard() {
    if (!card)
        return;
    std::vector<const CarCard*> cards;
    // An empty slot or a car without a CarCard still adds a null, which keeps the positions in
    // `cards` equal to those in `cars`.
    for (const auto& car : cars)
        cards.push_back(car ? car->GetComponent<CarCard>() : nullptr);
    const CarLocked* lock = DisplayedLock();
    // The lock is tested first, so a car that is chosen but still locked shows as for sale. A car
    // without a CarLocked is never for sale.
    CarStanding where = lock && lock->carLocked      ? CarStanding::ForSale
                        : curCarIndex == selCarIndex ? CarStanding::Selected
                                                     : CarStanding::Owned;
    card->Show(cards, curCarIndex, where, lock ? lock->carPrice : 0);
}

// Null covers three cases: an index outside the list, an empty slot, and a car that has no
// CarLocked.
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
    // The flag only ever goes from locked to open here: once cleared, the preferences are not
    // asked again. A car with no stored flag stays locked.
    if (lock->carLocked)
        lock->carLocked =
            !PrefsFlags::GetFlag(GetScene().GetEngine().Prefs(), OpenKey(curCarIndex), false);
    if (lock->carLocked) {
        if (price)
            price->text = std::to_string(lock->carPrice);
        SetObjectActive(btnSelect, false);
        SetObjectActive(btnBuy, true);
    } else {
        // The select button is hidden on the car that is already chosen.
        SetObjectActive(btnSelect, curCarIndex != selCarIndex);
        SetObjectActive(btnBuy, false);
    }
}

void GarageController::OnBtnNext() {
    if (cars.empty())
        return;
    // Browsing wraps around: with 3 cars, next goes from 2 to 0 and previous from 0 to 2.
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
    // Coins equal to the price are enough: 500 coins buy a car that costs 500. When they fall
    // short the lock is left as it is, which OnBtnBuyAndPlay relies on.
    if (money->GetMoney() < lock->carPrice) {
        if (shop)
            shop->SetActive(true);
        return;
    }
    PlayerBuyCar();
}

// Does not compare the coins with the price; OnBtnBuy does that before calling.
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
        // The lock and the choice change before ShowCar, so the redraw already shows the car as
        // selected, with the buy button hidden.
        lock->carLocked = false;
        selCarIndex = curCarIndex;
        ShowCar(curCarIndex);
        prefs.SetInt("SelectedCarIndex", selCarIndex);
        transaction.Commit();
    }
    // Sent after the block has ended, so the event follows the commit and is no part of the
    // transaction.
    GetScene().GetEngine().Analytics().CustomEvent("Player Buy Car " + std::to_string(curCarIndex));
}

void GarageController::OnBtnSelect() {
    if (curCarIndex < 0 || curCarIndex >= CarCount())
        return;
    selCarIndex = curCarIndex;
    GetScene().GetEngine().Prefs().SetInt("SelectedCarIndex", selCarIndex);
    // Redrawn last, so the select button disappears and the card shows the new standing.
    ShowCar(curCarIndex);
}

void GarageController::OnBtnPlay() {
    const CarLocked* lock = DisplayedLock();
    // A car without a CarLocked counts as owned and goes straight on to the match.
    if (lock && lock->carLocked) {
        OpenOffer();
        return;
    }
    // The next arena spawns the stored choice, so the displayed car must be stored before the
    // match starts.
    if (curCarIndex != selCarIndex)
        OnBtnSelect();
    startMatch.Invoke();
}

void GarageController::OpenOffer() {
    const CarLocked* lock = DisplayedLock();
    if (!offer || !lock || !money)
        return;
    // No range or null test is needed: a lock was found, so the index is valid and the slot holds
    // a car.
    const auto& car = cars[static_cast<std::size_t>(curCarIndex)];
    const CarCard* about = car->GetComponent<CarCard>();
    // A car without a card is named by its scene object.
    std::string title = about ? about->Title() : car->name;
    bool affordable = money->GetMoney() >= lock->carPrice;
    std::string cost = std::to_string(lock->carPrice);
    if (offerTitle)
        offerTitle->text = title + " IS LOCKED";
    if (offerBody) {
        // With a price of 1500, a player with 1500 coins is asked whether to buy, while one with
        // 1200 reads "It costs 1500 coins; you have 1200." and the hint below it.
        offerBody->text = affordable ? "Buy it for " + cost + " coins and drive it now?"
                                     : "It costs " + cost + " coins; you have " +
                                           std::to_string(money->GetMoney()) +
                                           ".\nWin matches or watch a video for more.";
    }
    // The two buttons take opposite states, so the offer shows either the purchase or the way to
    // more coins.
    SetObjectActive(offerBuy, affordable);
    SetObjectActive(offerFreeCoins, !affordable);
    offer->SetActive(true);
}

void GarageController::OnBtnBuyAndPlay() {
    OnBtnBuy();
    const CarLocked* lock = DisplayedLock();
    // OnBtnBuy returns no result, so the lock tells how it went. If it is still closed, the offer
    // stays open and no match starts.
    if (!lock || lock->carLocked)
        return;
    if (offer)
        offer->SetActive(false);
    startMatch.Invoke();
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
    if (paint && !paint->IsLocked(num)) {
        paint->SetColor(num);
        // Needed to move the mark of the chosen colour to the new swatch.
        RefreshColorSet();
    }
}

void GarageController::UnlockColor(int num) {
    CarLocked* lock = DisplayedLock();
    if (!lock || lock->carLocked)
        return;
    // The reward callback carries no index, so the colour is kept here until then. It is set
    // before the request, and a later request replaces it.
    colorToUnlock = num;
    if (ads::AdsManager* manager = ads::AdsManager::Instance())
        manager->ShowAdsReward(ads::AdsManager::ColorUnlockReward);
}

void GarageController::OpenedRewardColor() {
    // This test guards the overlay list alone. A colour without an overlay still goes on to the
    // paint, which checks it against the palette.
    if (colorToUnlock >= 0 && colorToUnlock < static_cast<int>(colorLocker.size()) &&
        colorLocker[static_cast<std::size_t>(colorToUnlock)])
        colorLocker[static_cast<std::size_t>(colorToUnlock)]->SetActive(false);
    if (CarSettingsLevel* paint = DisplayedPaint())
        paint->OpenedRewardColor(colorToUnlock);
    RefreshColorSet();
}

// Rebuilds the whole panel from the displayed car. The three lists are walked separately because
// their lengths may differ, and empty entries are skipped.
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
        // With 8 swatches and a palette of 5, swatches 5 to 7 are hidden; the test also keeps the
        // colour lookup within the palette.
        bool inPalette = i < paint->colors.size();
        colorButtons[i]->Object().SetActive(inPalette);
        if (inPalette)
            colorButtons[i]->color = paint->colors[i];
    }
    for (std::size_t i = 0; i < colorChosen.size(); ++i) {
        // Follows the stored choice rather than the colour last painted, so SetColor must have
        // stored before the refresh.
        if (colorChosen[i])
            colorChosen[i]->SetActive(static_cast<int>(i) == paint->ChosenColor());
    }
}

// `money` and the two car indices are not listed, because GarageStart fills them from the object
// and the preferences.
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
        .Field("colorButtons", &GarageController::colorButtons)
        .Field("colorChosen", &GarageController::colorChosen)
        .Field("card", &GarageController::card)
        .Field("offer", &GarageController::offer)
        .Field("offerTitle", &GarageController::offerTitle)
        .Field("offerBody", &GarageController::offerBody)
        .Field("offerBuy", &GarageController::offerBuy)
        .Field("offerFreeCoins", &GarageController::offerFreeCoins)
        .Field("startMatch", &GarageController::startMatch);
}

// The reward callbacks are not listed: they are overrides of GarageRewardReceiver and are reached
// through that interface.
void GarageController::DescribeOperations(platform::OperationList<GarageController>& operations) {
    operations.Operation("OnBtnNext", &GarageController::OnBtnNext)
        .Operation("OnBtnPrev", &GarageController::OnBtnPrev)
        .Operation("OnBtnBuy", &GarageController::OnBtnBuy)
        .Operation("OnBtnSelect", &GarageController::OnBtnSelect)
        .Operation("OnBtnPlay", &GarageController::OnBtnPlay)
        .Operation("OnBtnBuyAndPlay", &GarageController::OnBtnBuyAndPlay)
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
