/*
 * Drives the paint choice of the garage through its controller and reads back lock overlays, body
 * colours and preferences. A car's locks are kept under ColorSet and its colour under CarColor,
 * each followed by the car's id, which is 10 for the first car of the fixture. A true flag means
 * locked. Stored values have to be written before Build, whose first frame brings them into the
 * garage. Unlocking takes two calls: UnlockColor notes the colour and OpenedRewardColor opens it.
 */
#include <gtest/gtest.h>

#include "GarageFixture.h"
#include "garage/PrefsFlags.h"
#include "platform/prefs/PrefsStore.h"

namespace crumple::garage {
namespace {

using crumple::testing::GarageFixture;
using CarEntry = GarageFixture::CarEntry;

/// Car 0 owned with signature colour 0, car 1 owned with default colour 2, car 2 for sale.
std::vector<CarEntry> ThreeCars() {
    return {CarEntry{false}, CarEntry{false, 0, true, 2}, CarEntry{true, 900}};
}

class CarSettingsLevelTest : public ::testing::Test, protected GarageFixture {};

TEST_F(CarSettingsLevelTest, FirstVisitLocksEveryColourButTheDefaultAndStoresNothing) {
    Build(ThreeCars());
    EXPECT_FALSE(LockShown(0));
    for (int c = 1; c < Palette; ++c)
        EXPECT_TRUE(LockShown(c)) << c;
    EXPECT_EQ(BodyColor(0), ColorOf(0));
    controller->OnBtnNext();
    // The overlays are shared by all cars and follow the one on display, so they now show the
    // locks of car 1, whose default is colour 2.
    EXPECT_FALSE(LockShown(2));
    EXPECT_TRUE(LockShown(0));
    EXPECT_EQ(BodyColor(1), ColorOf(2));
    EXPECT_FALSE(app.Prefs().HasKey("ColorSet10"));
    EXPECT_FALSE(app.Prefs().HasKey("CarColor10"));
}

TEST_F(CarSettingsLevelTest, AFinishedVideoUnlocksPaintsAndStoresTheColour) {
    Build(ThreeCars());
    controller->UnlockColor(3);
    EXPECT_EQ(controller->colorToUnlock, 3);
    EXPECT_TRUE(LockShown(3));  // nothing changes before the video finishes
    controller->OpenedRewardColor();
    EXPECT_FALSE(LockShown(3));
    EXPECT_EQ(BodyColor(0), ColorOf(3));
    EXPECT_EQ(app.Prefs().GetInt("CarColor10"), 3);
    // Colours 0 and 3 are open, the default and the one just earned.
    EXPECT_EQ(app.Prefs().GetString("ColorSet10"),
              PrefsFlags::EncodeFlagArray({false, true, true, false, true, true}));
    EXPECT_TRUE(app.log->lines.empty());
}

TEST_F(CarSettingsLevelTest, UnlockingIsRefusedForACarThatIsNotOwned) {
    Build(ThreeCars());
    // Going back from car 0 wraps round to car 2, the one for sale.
    controller->OnBtnPrev();
    ASSERT_EQ(DisplayedCar(), 2);
    controller->UnlockColor(4);
    // An accepted request would have left 4 here.
    EXPECT_EQ(controller->colorToUnlock, 0);
}

TEST_F(CarSettingsLevelTest, TheChosenColourIsStoredAtOnceAndShownOnTheNextVisit) {
    // Opens colours 0 and 4, so the choice of 4 below is allowed.
    app.Prefs().SetString("ColorSet10",
                          PrefsFlags::EncodeFlagArray({false, true, true, true, false, true}));
    Build(ThreeCars());
    controller->SetColor(4);
    EXPECT_EQ(BodyColor(0), ColorOf(4));
    EXPECT_EQ(app.Prefs().GetInt("CarColor10"), 4);

    // A second fixture plays the next visit; the choice that the first visit stored is written
    // into it by hand.
    GarageFixture again;
    again.app.Prefs().SetInt("CarColor10", 4);
    // No colour set is stored for either car here, yet the stored colour is shown: it is not held
    // against the locks.
    again.app.Prefs().SetInt("CarColor11", 5);
    again.Build(ThreeCars());
    EXPECT_EQ(again.BodyColor(0), ColorOf(4));
    EXPECT_EQ(again.BodyColor(1), ColorOf(5));  // loaded while hidden, shown the same
}

TEST_F(CarSettingsLevelTest, ALockedColourCannotBeChosenUntilItsVideoUnlocksIt) {
    Build(ThreeCars());
    // Pressed past its lock overlay (as a script may), the swatch paints and stores nothing.
    controller->SetColor(4);
    EXPECT_EQ(BodyColor(0), ColorOf(0));
    EXPECT_FALSE(app.Prefs().HasKey("CarColor10"));

    controller->UnlockColor(4);
    controller->OpenedRewardColor();
    // The reward has already painted colour 4, so the car goes back to 0 first; otherwise the next
    // call would have nothing to change.
    controller->SetColor(0);
    controller->SetColor(4);
    EXPECT_EQ(BodyColor(0), ColorOf(4));
    EXPECT_EQ(app.Prefs().GetInt("CarColor10"), 4);
}

TEST_F(CarSettingsLevelTest, ADamagedColourSetKeepsTheGarageWorkingAndTheStoredValue) {
    app.Prefs().SetString("ColorSet10", "AgMA");  // decodes to three bytes
    app.Prefs().SetInt("CarColor10", 17);         // from a palette this build does not have
    Build(ThreeCars());
    ASSERT_EQ(app.log->lines.size(), 1u);
    EXPECT_EQ(app.log->lines[0].text, "Corrupt preference file for ColorSet10");
    // With an unreadable set the car falls back to the first-visit state, and 17 lies outside 0 to
    // 5, so the default colour is shown.
    EXPECT_FALSE(LockShown(0));
    EXPECT_TRUE(LockShown(5));
    EXPECT_EQ(BodyColor(0), ColorOf(0));
    controller->OnBtnNext();
    controller->OnBtnPrev();
    controller->SetColor(0);
    // Browsing and choosing an open colour leave the damaged text alone; the unlock below is what
    // replaces it.
    EXPECT_EQ(app.Prefs().GetString("ColorSet10"), "AgMA");
    EXPECT_EQ(app.log->lines.size(), 1u);  // read once, at the start

    controller->UnlockColor(1);
    controller->OpenedRewardColor();
    // Built from the fallback locks: colour 0 was open by default and colour 1 has just been
    // earned.
    EXPECT_EQ(app.Prefs().GetString("ColorSet10"),
              PrefsFlags::EncodeFlagArray({false, false, true, true, true, true}));
}

TEST_F(CarSettingsLevelTest, AStoredSetShorterThanThePaletteLocksTheRest) {
    app.Prefs().SetString("ColorSet10", PrefsFlags::EncodeFlagArray({true, false}));
    Build(ThreeCars());
    // The stored flag says locked, but the default colour is open regardless.
    EXPECT_FALSE(LockShown(0));
    EXPECT_FALSE(LockShown(1));
    for (int c = 2; c < Palette; ++c)
        EXPECT_TRUE(LockShown(c)) << c;
    // -1 and 6 lie just outside the palette of 0 to 5 on either side.
    controller->SetColor(-1);
    controller->SetColor(Palette);
    controller->UnlockColor(Palette + 3);
    controller->OpenedRewardColor();  // colours outside the palette are ignored
    EXPECT_FALSE(app.Prefs().HasKey("CarColor10"));
    EXPECT_EQ(app.Prefs().GetString("ColorSet10"), PrefsFlags::EncodeFlagArray({true, false}));
}

}  // namespace
}  // namespace crumple::garage
