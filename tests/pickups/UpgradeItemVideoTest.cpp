/*
 * Follows a rewarded video from the HUD's armour item to the boost on the player's car. Settings
 * give every simulated network the same result and short times, then the scene is built and run
 * until the networks have filled. The tests press the item's reward control, wait slightly past
 * the video's length and read the remaining armour time. A finished video extends it, while other
 * outcomes, a missing manager or a destroyed item leave it alone.
 */
#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "pickups/HudFixture.h"
#include "platform/ads/AdNetworks.h"
#include "platform/ads/AdSettings.h"

namespace crumple::testing {
namespace {

using pickups::PickUpType;

// Seconds to fill and seconds of video, shared by the settings and by the waiting times below.
constexpr double Fill = 0.5, Length = 2;

/// The HUD of the player's car with an ad manager on networks that all end their videos the
/// same way; the networks have filled by the time it is built.
struct VideoHud {
    // The settings go in before the manager exists, so its first requests already meet them. The
    // last wait is three fill times, 1.5 s, which leaves a margin for the steps between start-up
    // and a filled placement.
    explicit VideoHud(platform::AdResult result, bool withManager = true) {
        platform::AdNetworkSettings network;
        network.fillDelay = Fill;
        network.videoLength = Length;
        network.result = result;
        hud.app.app.Ads().SetSettings(platform::AdSettings::AllAlike(network));
        if (withManager) {
            auto& manager = hud.app.Scene().CreateObject("Ads").AddComponent<ads::AdsManager>();
            manager.zoneNetworkAppId_GP = "app";
            manager.zoneNetworkZone_GP = "zone-regular";
            manager.zoneNetworkZoneV4VC_GP = "zone-reward";
        }
        car = hud.AddCar("Player", true);
        car.armor->duration = 10;
        hud.app.Frames(1);
        hud.app.RunFor(3 * Fill);
    }
    HudFixture hud;
    UpgradedCar car;
};

TEST(UpgradeItemVideoTest, AFinishedVideoFromTheArmourItemAddsOneDurationToTheRunningBoost) {
    VideoHud run(platform::AdResult::Finished);
    run.car.manager->PickUp(PickUpType::Armor);
    // Worked through: 10 - 4 leaves 6 s, the 2.1 s wait takes it to 3.9, and the reward brings it
    // to 13.9. Boost time keeps running during the video.
    run.hud.app.RunFor(4);
    run.hud.Item(PickUpType::Armor).ShowRewarded();
    run.hud.app.RunFor(Length + 0.1);
    // 10 s, less the 4 s before and the video's own time, plus one more 10 s.
    EXPECT_NEAR(run.car.armor->currentDuration, 16 - Length - 0.1, 0.1);
    // The raised protection is still in force, so the reward prolonged the boost instead of ending
    // it.
    EXPECT_EQ(run.car.health->currentDamageRatio, run.car.health->upgradeDamageRatio);
}

TEST(UpgradeItemVideoTest, NothingIsPaidWithoutAManagerOrForAVideoThatDidNotFinish) {
    struct Case {
        platform::AdResult result;
        bool withManager;
    };
    // The case without a manager uses a finishing video, so the manager is the one thing it lacks.
    for (Case c : {Case{platform::AdResult::Skipped, true}, Case{platform::AdResult::Failed, true},
                   Case{platform::AdResult::Finished, false}}) {
        VideoHud run(c.result, c.withManager);
        run.hud.Item(PickUpType::Armor).ShowRewarded();
        run.hud.app.RunFor(Length + 0.1);
        EXPECT_EQ(run.car.armor->currentDuration, 0) << c.withManager;
    }
}

TEST(UpgradeItemVideoTest, AVideoThatEndsAfterTheHudIsGonePaysNobody) {
    VideoHud run(platform::AdResult::Finished);
    run.hud.Item(PickUpType::Armor).ShowRewarded();
    // Destroyed while the video plays. The video still ends, and its callback must not act through
    // the item that is gone.
    run.hud.app.Scene().Destroy(run.hud.Item(PickUpType::Armor).Object());
    run.hud.app.RunFor(Length + 0.1);
    EXPECT_EQ(run.car.armor->currentDuration, 0);
}

}  // namespace
}  // namespace crumple::testing
