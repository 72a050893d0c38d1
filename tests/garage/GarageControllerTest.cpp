/*
 * Presses the garage's buttons through the controller and checks the car on display, the buttons,
 * the wallet and the stored preferences. Ownership is kept under a key made from the car's place
 * in the list, and the chosen car under SelectedCarIndex. Buying and selecting write that choice,
 * while browsing does not. Coins and preferences are set before Build, as its first frame starts
 * the garage from them. After that, each test calls handlers in the order a player would press
 * them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "GarageFixture.h"
#include "garage/GarageController.h"
#include "platform/app/AnalyticsSink.h"
#include "platform/app/InputSystem.h"
#include "platform/prefs/PrefsStore.h"
#include "support/TempDir.h"

namespace crumple::garage {
namespace {

using crumple::testing::GarageFixture;
using CarEntry = GarageFixture::CarEntry;

/// Car 0 free, then three cars for sale.
std::vector<CarEntry> FourCars() {
    // Car 3 has no paint component, which the test of the colour panel relies on.
    return {CarEntry{false, 0}, CarEntry{true, 3000}, CarEntry{true, 6000},
            CarEntry{true, 12000, false}};
}

class GarageControllerTest : public ::testing::Test, protected GarageFixture {};

/// Keeps the names of the events the game sends.
class RecordedEvents : public platform::AnalyticsSink {
public:
    // The app takes ownership of the sink, so the names go to a list that the test holds and can
    // read afterwards.
    explicit RecordedEvents(std::vector<std::string>& names) : names_(names) {}
    void CustomEvent(std::string_view name) override { names_.emplace_back(name); }

private:
    std::vector<std::string>& names_;
};

TEST_F(GarageControllerTest, FirstLaunchOwnsAndShowsTheFirstCarAndWritesTheGarageKeys) {
    // Both values are the opposite of what the first launch should leave, which shows that they
    // are overwritten and not just filled in when absent.
    app.Prefs().SetInt("ColorState_0_2", 7);
    app.Prefs().SetInt("Car0Open", 0);
    Build(
        {CarEntry{true, 500}, CarEntry{true, 3000}});  // even a first car marked for sale is owned
    EXPECT_EQ(app.Prefs().GetInt("Car0Open"), 1);
    // The default of -1 tells a missing key from a stored 0.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(app.Prefs().GetInt("ColorState_0_" + std::to_string(i), -1), 0);
    EXPECT_EQ(GarageController::Instance(), controller);
    EXPECT_EQ(DisplayedCar(), 0);
    EXPECT_EQ(controller->selCarIndex, 0);
    EXPECT_FALSE(Lock(0).carLocked);
    // Car 0 is both owned and selected, so there is nothing to buy or to select.
    EXPECT_FALSE(Shown(controller->btnBuy));
    EXPECT_FALSE(Shown(controller->btnSelect));
    EXPECT_FALSE(app.Prefs().HasKey("SelectedCarIndex"));  // browsing alone stores nothing
}

TEST_F(GarageControllerTest, InstanceIsEmptyOnceTheGarageIsDestroyed) {
    Build(FourCars());
    ASSERT_EQ(GarageController::Instance(), controller);
    app.Scene().DestroyImmediate(controller->Object());
    EXPECT_EQ(GarageController::Instance(), nullptr);
}

TEST_F(GarageControllerTest, NextAndPreviousWrapAroundAndShowTheRightButtons) {
    // Car 2 is owned but not chosen, which makes it the case where only the select button shows.
    app.Prefs().SetInt("Car2Open", 1);
    app.Prefs().SetInt("Car1Open", 2);  // only 1 means owned
    Build(FourCars());
    // Starting at car 0 of four, one step back gives 3 and one step on from there gives 0 again.
    controller->OnBtnPrev();
    EXPECT_EQ(DisplayedCar(), 3);
    controller->OnBtnNext();
    EXPECT_EQ(DisplayedCar(), 0);
    controller->OnBtnNext();
    EXPECT_EQ(DisplayedCar(), 1);
    EXPECT_TRUE(Lock(1).carLocked);
    EXPECT_TRUE(Shown(controller->btnBuy));
    EXPECT_FALSE(Shown(controller->btnSelect));
    EXPECT_EQ(controller->price->text, "3000");
    controller->OnBtnNext();
    EXPECT_EQ(DisplayedCar(), 2);  // owned, not selected: only select
    EXPECT_FALSE(Shown(controller->btnBuy));
    EXPECT_TRUE(Shown(controller->btnSelect));
    EXPECT_FALSE(app.Prefs().HasKey("SelectedCarIndex"));
}

TEST_F(GarageControllerTest, BuyingWithExactlyThePriceOwnsAndSelectsTheCar) {
    std::vector<std::string> events;
    app.app.SetAnalytics(std::make_unique<RecordedEvents>(events));
    // Exactly the price of car 2, so a check that asked for more coins than the price would refuse
    // it.
    StoreCoins(6000);
    Build(FourCars());
    controller->OnBtnNext();
    controller->OnBtnNext();
    controller->OnBtnBuy();
    EXPECT_EQ(wallet->GetMoney(), 0);
    EXPECT_EQ(app.Prefs().GetInt("money"), 0);
    EXPECT_EQ(app.Prefs().GetInt("Car2Open"), 1);
    EXPECT_EQ(app.Prefs().GetInt("SelectedCarIndex"), 2);
    // Buying also selects, which is why the select button is hidden below.
    EXPECT_EQ(controller->selCarIndex, 2);
    EXPECT_FALSE(Lock(2).carLocked);
    EXPECT_FALSE(Shown(controller->btnBuy));
    EXPECT_FALSE(Shown(controller->btnSelect));
    EXPECT_FALSE(Shown(controller->shop));
    EXPECT_EQ(wallet->moneyTxt->text, "0");
    // The event carries the place in the list, 2, and not the car's id, which is 12.
    EXPECT_EQ(events, std::vector<std::string>{"Player Buy Car 2"});
}

TEST_F(GarageControllerTest, AnEventThatCannotBeSavedIsWarnedAboutAndTheCarIsStillBought) {
    testing::TempDir dir;
    const auto full = dir.Path() / "analytics.jsonl";
    // On Linux /dev/full can be opened, but writing to it fails as if the disk were full. The link
    // gives the sink an ordinary path whose writes fail.
    std::filesystem::create_symlink("/dev/full", full);
    app.app.SetAnalytics(std::make_unique<platform::JsonlAnalyticsSink>(full, app.app.GetLog()));
    // Pays for car 1 at 3000 and car 2 at 6000 with nothing left over, so two events are sent.
    StoreCoins(9000);
    Build(FourCars());
    controller->OnBtnNext();
    controller->OnBtnBuy();
    controller->OnBtnNext();
    controller->OnBtnBuy();
    EXPECT_EQ(app.Prefs().GetInt("money"), 0);
    EXPECT_EQ(app.Prefs().GetInt("Car1Open"), 1);
    EXPECT_EQ(app.Prefs().GetInt("Car2Open"), 1);
    EXPECT_EQ(app.Prefs().GetInt("SelectedCarIndex"), 2);
    int warnings = 0;
    for (const auto& line : app.log->lines)
        warnings += line.text.find("analytics: " + full.string()) != std::string::npos ? 1 : 0;
    // Two events fail but the warning is given once.
    EXPECT_EQ(warnings, 1);
}

TEST_F(GarageControllerTest, OneCoinShortOpensTheShopAndStoresNothing) {
    std::vector<std::string> events;
    app.app.SetAnalytics(std::make_unique<RecordedEvents>(events));
    StoreCoins(5999);
    Build(FourCars());
    // Done before the snapshot, so that whatever a selection stores is already in it and the
    // refused purchase is the only thing compared.
    controller->SelectCar(0);
    auto before = app.Prefs().List();
    controller->OnBtnNext();
    controller->OnBtnNext();
    controller->OnBtnBuy();
    EXPECT_TRUE(Shown(controller->shop));
    EXPECT_EQ(wallet->GetMoney(), 5999);
    EXPECT_TRUE(Lock(2).carLocked);
    EXPECT_EQ(controller->selCarIndex, 0);
    auto after = app.Prefs().List();
    // The sizes are asserted first, which keeps after[i] in range in the loop.
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(before[i].key, after[i].key);
        EXPECT_EQ(before[i].value, after[i].value) << before[i].key;
    }
    EXPECT_TRUE(events.empty());
}

TEST_F(GarageControllerTest, SelectingStoresTheChoiceWhichTheNextVisitStartsFrom) {
    app.Prefs().SetInt("Car2Open", 1);
    Build(FourCars());
    controller->OnBtnNext();
    controller->OnBtnNext();
    controller->OnBtnSelect();
    EXPECT_EQ(app.Prefs().GetInt("SelectedCarIndex"), 2);
    EXPECT_FALSE(Shown(controller->btnSelect));

    GarageFixture again;
    // Only the choice is stored here, not the ownership of car 2, and the garage still opens on
    // that car.
    again.app.app.Prefs().SetInt("SelectedCarIndex", 2);
    again.Build(FourCars());
    EXPECT_EQ(again.DisplayedCar(), 2);
    EXPECT_EQ(again.controller->curCarIndex, 2);
}

TEST_F(GarageControllerTest, AStoredChoiceOutsideTheListShowsTheFirstCarAndKeepsTheSave) {
    // With four cars the valid places are 0 to 3, so -1 and 4 are the nearest values outside, and
    // 99 is far out.
    for (int stored : {-1, 4, 99}) {
        GarageFixture garage;
        garage.app.Prefs().SetInt("SelectedCarIndex", stored);
        garage.Build(FourCars());
        EXPECT_EQ(garage.DisplayedCar(), 0) << stored;
        // The fallback is for display only; the stored number is not corrected.
        EXPECT_EQ(garage.app.Prefs().GetInt("SelectedCarIndex"), stored);
    }
}

TEST_F(GarageControllerTest, FreeCoinsPayTheRewardAndTheVideoControlIsInertWithoutAds) {
    StoreCoins(100);
    Build(FourCars());
    // Without ads the button pays nothing. The reward arrives through FreeCoinsReward, which adds
    // 1000 to the 100 coins.
    controller->OnBtnFreeCoins();
    EXPECT_EQ(wallet->GetMoney(), 100);
    controller->FreeCoinsReward();
    EXPECT_EQ(wallet->GetMoney(), 1100);
    EXPECT_EQ(app.Prefs().GetInt("money"), 1100);
}

TEST_F(GarageControllerTest, ShouldersBrowseWhileTheArrowsAreLeftToTheFocus) {
    Build(FourCars());
    platform::InputState input;
    app.Scene().AddSystem<platform::InputSystem>(input);
    input.keys.Press(platform::Key::Right);
    // Each round changes the device state, begins an input frame and then runs one scene frame
    // that reads it.
    input.BeginFrame();
    app.Frames(1);
    EXPECT_EQ(DisplayedCar(), 0);
    // Released before the pad is used, so the arrow cannot be what moves the car.
    input.keys.Release(platform::Key::Right);
    auto& pad = input.gamepads.Connect(1, "pad");
    pad.pressed.set(static_cast<std::size_t>(platform::GamepadButton::RightShoulder));
    input.BeginFrame();
    app.Frames(1);
    EXPECT_EQ(DisplayedCar(), 1);
    // Clearing pressed stands for the frames after the press, in which a button still held no
    // longer counts as newly pressed.
    pad.pressed.reset();
    input.BeginFrame();
    app.Frames(1);
    EXPECT_EQ(DisplayedCar(), 1);  // a held shoulder moves once
    pad.pressed.set(static_cast<std::size_t>(platform::GamepadButton::LeftShoulder));
    input.BeginFrame();
    app.Frames(1);
    EXPECT_EQ(DisplayedCar(), 0);
}

TEST_F(GarageControllerTest, ACarWithoutPaintHidesTheColourPanel) {
    Build(FourCars());
    EXPECT_TRUE(Shown(controller->colorsPanel));
    // One step back from car 0 wraps to car 3, the one that cannot be painted.
    controller->OnBtnPrev();
    EXPECT_EQ(DisplayedCar(), 3);
    EXPECT_FALSE(Shown(controller->colorsPanel));
}

}  // namespace
}  // namespace crumple::garage
