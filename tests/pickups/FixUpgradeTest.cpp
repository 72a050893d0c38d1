/*
 * Checks the repair upgrade on a damaged, dented car: how many points one pickup restores, in what
 * chunks and at what times, when the dents are halved, and when the HUD offers the video button.
 * The fixture prepares the car and counts repairs through the body's deform event. The tests then
 * start a repair through the pickup manager or a video reward and step simulated time.
 */
#include <gtest/gtest.h>

#include "combat/DeformFixture.h"
#include "pickups/HudFixture.h"

namespace crumple::testing {
namespace {

using pickups::PickUpType;

/// The player's car at `health` of `maxHealth`, with one dented body part under it.
struct RepairFixture {
    explicit RepairFixture(int health, int maxHealth = 100) {
        car = hud.AddCar("Player", true, maxHealth);
        // The car starts at full health, so the difference brings it to the wanted value: 40 - 100
        // = -60.
        car.health->ChangeHealth(health - maxHealth);
        platform::Scene& scene = hud.app.Scene();
        auto& part = scene.CreateObject("Body", &car.health->GetTransform());
        // The part stays inactive until its mesh and its bounds flag are set.
        part.SetActive(false);
        part.AddComponent<platform::MeshFilter>().sharedMesh = SheetMesh(8);
        body = &part.AddComponent<combat::DeformableMesh>();
        body->LimitDeformationToMeshBounds = false;
        part.SetActive(true);
        car.fix->OnCreate();  // the part was added after the car was made
        body->Deform({0, 0, 0}, {0, 0, 0.3f});
        hud.app.Frames(1);
        dentBefore = body->StructuralDamage();
        // Subscribed after the dent above, so that the dent itself is not counted as a repair. The
        // handler holds this, so the fixture must not be moved.
        body->OnDeform.Add([this](combat::DeformableMesh&) { ++repairs; });
    }

    HudFixture hud;
    UpgradedCar car;
    combat::DeformableMesh* body = nullptr;
    float dentBefore = 0;
    int repairs = 0;
};

TEST(FixUpgradeTest, HalfTheMaximumComesBackInChunksOfTwoThenHalfOfEveryDent) {
    RepairFixture f(40);
    ASSERT_GT(f.dentBefore, 0);
    EXPECT_EQ(f.car.fix->value, 50);
    f.car.manager->PickUp(PickUpType::Fix);
    // Starts with the health at pickup, so the first chunk is also measured as a difference.
    std::vector<int> seen{f.car.health->CurrentHealth()};
    // Ends at the first repair, or after 6 s if none comes. Sampling every 0.1 s is fine enough to
    // see the 25 chunks from 40 to 90 one by one.
    for (int i = 0; i < 60 && f.repairs == 0; ++i) {
        f.hud.app.RunFor(0.1);
        if (f.car.health->CurrentHealth() != seen.back())
            seen.push_back(f.car.health->CurrentHealth());
    }
    EXPECT_EQ(seen.front(), 40);
    EXPECT_EQ(seen.back(), 90);
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_EQ(seen[i] - seen[i - 1], 2);
    EXPECT_EQ(f.repairs, 1);
    // Half of the dent remains, within 5% of its original size.
    EXPECT_NEAR(f.body->StructuralDamage(), f.dentBefore / 2, f.dentBefore * 0.05f);
    EXPECT_FALSE(f.hud.AdsShown(PickUpType::Fix));
}

TEST(FixUpgradeTest, SmallRepairPaysRareChunksAndEndsWithTheRemainder) {
    // Only 5 points are missing, so the repair is cut from 50 to 5 and earns a tenth of a point
    // each step. The chunks fall on steps 20, 40 and 60, which are 1.9, 3.9 and 5.9 s after the
    // pickup.
    RepairFixture f(95);
    f.car.manager->PickUp(PickUpType::Fix);
    // Steps every 0.1 s from the pickup on; 2 points are earned every 20 steps.
    f.hud.app.RunFor(1.8);
    EXPECT_EQ(f.car.health->CurrentHealth(), 95);
    f.hud.app.RunFor(0.3);
    EXPECT_EQ(f.car.health->CurrentHealth(), 97);
    f.hud.app.RunFor(2.0);
    EXPECT_EQ(f.car.health->CurrentHealth(), 99);
    // Brings the clock to 5.1 s: all 5 points have left the indicator, but the last chunk is still
    // to come.
    f.hud.app.RunFor(1.0);
    EXPECT_EQ(f.hud.Indicator(PickUpType::Fix), 0);  // empty long before the end
    EXPECT_EQ(f.car.health->CurrentHealth(), 99);
    EXPECT_EQ(f.repairs, 0);
    f.hud.app.RunFor(1.0);
    EXPECT_EQ(f.car.health->CurrentHealth(), 100);  // the last chunk is the 1 point left
    EXPECT_EQ(f.repairs, 1);
}

TEST(FixUpgradeTest, FullHealthRepairsTheDentsAtOnceAndLeavesHealthAndIndicator) {
    RepairFixture f(100);
    // An arbitrary mark: if the pickup wrote to the indicator, 0.3 would be gone.
    f.hud.Item(PickUpType::Fix).SetValue(0.3f);
    f.car.manager->PickUp(PickUpType::Fix);
    EXPECT_EQ(f.repairs, 1);
    EXPECT_EQ(f.car.fix->fixValue, 0);
    EXPECT_EQ(f.car.health->CurrentHealth(), 100);
    EXPECT_FLOAT_EQ(f.hud.Indicator(PickUpType::Fix), 0.3f);
}

TEST(FixUpgradeTest, SecondPickupMidRepairIsCappedToTheMissingHealth) {
    RepairFixture f(40);
    f.car.manager->PickUp(PickUpType::Fix);
    f.hud.app.RunFor(1.0);
    EXPECT_EQ(f.car.health->CurrentHealth(), 50);
    f.car.manager->PickUp(PickUpType::Fix);
    // 10 of the first 50 points are paid, so 40 remain. Another 50 would make 90, but only 100 -
    // 50 = 50 are missing.
    EXPECT_EQ(f.car.fix->fixValue, 50);
    EXPECT_NEAR(f.hud.Indicator(PickUpType::Fix), 0.98f, 0.001f);
    f.hud.app.RunFor(6);
    EXPECT_EQ(f.car.health->CurrentHealth(), 100);
}

TEST(FixUpgradeTest, OnePickupHealsHalfTheMaximumRoundedDown) {
    HudFixture hud;
    // Half of 101 is 50.5, and the integer value drops the fraction.
    EXPECT_EQ(hud.AddCar("Odd", false, 101).fix->value, 50);
}

TEST(FixUpgradeTest, VideoButtonShowsBelowAQuarterAndHidesWhileRepairing) {
    RepairFixture f(100);
    EXPECT_FALSE(f.hud.AdsShown(PickUpType::Fix));  // hidden when the car is made
    f.car.health->ChangeHealth(-75);
    EXPECT_FALSE(f.hud.AdsShown(PickUpType::Fix));  // 25 of 100
    f.car.health->ChangeHealth(-1);
    EXPECT_TRUE(f.hud.AdsShown(PickUpType::Fix));  // 24 of 100
    f.hud.Item(PickUpType::Fix).OnReward.Raise();  // a video paid out
    // Health is still 24 when the repair starts, below the quarter that shows the button, so it is
    // the running repair that must keep it hidden.
    for (int i = 0; i < 20; ++i) {
        f.hud.app.RunFor(0.1);
        EXPECT_FALSE(f.hud.AdsShown(PickUpType::Fix)) << i;
    }
}

}  // namespace
}  // namespace crumple::testing
