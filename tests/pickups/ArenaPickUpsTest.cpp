/*
 * Loads the Arena scene itself instead of a scene built in code, runs two frames and checks that
 * pickups, spawn points, cars and the booster control are wired together. Component types must be
 * registered before the scene is loaded.
 */
#include <gtest/gtest.h>

#include "match/MatchComponents.h"
#include "pickups/CarPickUpManager.h"
#include "pickups/DistanceScaler.h"
#include "pickups/PickUp.h"
#include "pickups/PickUpSpawnPoint.h"
#include "pickups/UseBoosterUI.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

TEST(ArenaPickUpsTest, ArenaSpawnsPickupsWithVisualsAndMarksThePlayersCar) {
    TestApp app;
    match::RegisterGameComponents(app.app.Registry());
    platform::Scene& scene = app.app.LoadSceneNow("Arena");
    app.Frames(2);
    auto pickups = scene.FindObjectsOfType<pickups::PickUp>();
    ASSERT_EQ(pickups.size(), 1u);
    EXPECT_NE(pickups[0]->Object().GetComponentInChildren<pickups::DistanceScaler>(), nullptr);
    EXPECT_NE(pickups[0]->Object().GetComponentInChildren<platform::Renderer>(), nullptr);
    // A lower bound, so points may be added to the arena without breaking the test.
    EXPECT_GE(scene.FindObjectsOfType<pickups::PickUpSpawnPoint>().size(), 6u);

    auto managers = scene.FindObjectsOfType<pickups::CarPickUpManager>();
    ASSERT_EQ(managers.size(), 6u);
    // Counting the marked cars catches both no player and more than one.
    int players = 0;
    for (auto* m : managers)
        players += m->IsPlayer() ? 1 : 0;
    EXPECT_EQ(players, 1);
    auto* booster = scene.FindObjectOfType<pickups::UseBoosterUI>();
    ASSERT_NE(booster, nullptr);
    // Stops the test here on null, since the next line dereferences the pointer.
    ASSERT_NE(booster->PlayerCar(), nullptr);
    EXPECT_TRUE(booster->PlayerCar()->IsPlayer());
}

}  // namespace
}  // namespace crumple::testing
