/*
 * Checks which network an ad request plays, what it pays and when, using simulated networks with
 * fixed fill and video times. AdsRun sets up the networks, a manager and two stub receivers, then
 * runs until the first ads are filled. A typical test asks for an ad, checks what is playing, runs
 * past the end of the video and reads the stubs' counters. Timing matters throughout: a network
 * that has just played needs another fill delay before it can play again, so tests wait 3 * Fill
 * wherever they want it ready.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ads/AdsManager.h"
#include "ads/AmazonSwitcher.h"
#include "ads/RewardReceivers.h"
#include "platform/ads/AdNetworks.h"
#include "platform/scene/Scene.h"
#include "shell/Utils.h"
#include "support/TestApp.h"

namespace crumple::ads {
namespace {

using platform::AdNetworkId;
using platform::AdResult;

/// Counts what a garage is paid.
class GarageStub : public platform::Component, public GarageRewardReceiver {
public:
    void OpenedRewardColor() override { ++colors; }
    void FreeCoinsReward() override { ++coins; }
    int colors = 0, coins = 0;
};

/// Counts what a match is paid.
class MatchStub : public platform::Component, public MatchRewardReceiver {
public:
    void DoubleScore() override { ++doubled; }
    int doubled = 0;
};

// Seconds of game time. Fill is much shorter than Length, so an ad spent by one video is filled
// again well before a second video of another network ends.
constexpr double Fill = 0.5, Length = 2;

platform::AdNetworkSettings Network(bool ready, AdResult result = AdResult::Finished) {
    platform::AdNetworkSettings s;
    s.ready = ready;
    s.fillDelay = Fill;
    s.videoLength = Length;
    s.result = result;
    // The same name that AddManager gives the manager's rewarded zones; the two have to stay equal
    // for the zone network to treat that zone as rewarded.
    s.rewardedZones = {"zone-reward"};
    return s;
}

platform::AdSettings Networks(bool video, bool zone, bool cache,
                              AdResult result = AdResult::Finished) {
    platform::AdSettings s;
    s.Of(AdNetworkId::VideoNetwork) = Network(video, result);
    s.Of(AdNetworkId::ZoneNetwork) = Network(zone, result);
    s.Of(AdNetworkId::CacheNetwork) = Network(cache, result);
    return s;
}

// Fills in the zone network's fields for Google Play and Amazon alike, so `market` alone decides
// which set is used. An App Store manager is left without an application id. Callers must run a
// frame afterwards for the manager to start, and can still change fields before that.
AdsManager& AddManager(platform::Scene& scene, Market market = Market::GooglePlay) {
    auto& manager = scene.CreateObject("Ads").AddComponent<AdsManager>();
    manager.market = market;
    for (auto* id : {&manager.zoneNetworkAppId_GP, &manager.zoneNetworkAppId_Am})
        *id = "app";
    for (auto* zone : {&manager.zoneNetworkZone_GP, &manager.zoneNetworkZone_Am})
        *zone = "zone-regular";
    for (auto* zone : {&manager.zoneNetworkZoneV4VC_GP, &manager.zoneNetworkZoneV4VC_Am})
        *zone = "zone-reward";
    return manager;
}

/// One run of the game: an ad manager on networks set up for it, and a garage and a match
/// that record what they are paid. The networks have filled by the time it is built.
class AdsRun {
public:
    explicit AdsRun(const platform::AdSettings& settings, Market market = Market::GooglePlay) {
        // The settings go in before the first frame, so the networks are already configured when
        // the manager starts them.
        game.app.Ads().SetSettings(settings);
        manager = &AddManager(Scene(), market);
        AddReceivers();
        game.Frames(1);
        // 1.5 s against a fill delay of 0.5 s, which leaves a margin for the networks' start.
        game.RunFor(3 * Fill);
    }

    platform::Scene& Scene() { return game.Scene(); }
    platform::AdRuntime& Runtime() { return game.app.Ads().Runtime(); }
    void AddReceivers() {
        garage = &Scene().CreateObject("Garage").AddComponent<GarageStub>();
        match = &Scene().CreateObject("Match").AddComponent<MatchStub>();
    }
    /// Plays on until the video on the screen has ended and its network has reported.
    void WatchToTheEnd() { game.RunFor(Length + 0.1); }
    // Empty when no video is on the screen, so one comparison can check both that something plays
    // and which network it is.
    std::optional<AdNetworkId> Playing() {
        const platform::AdVideo* video = Runtime().Playing();
        return video ? std::optional(video->network) : std::nullopt;
    }
    // Sums the payments of both stubs, so a reward that reached the wrong receiver shows up as
    // well. Callback rewards are not in it, and both stubs must still exist.
    int Paid() const { return garage->colors + garage->coins + match->doubled; }

    testing::TestApp game;
    // The scene owns these objects. When it is replaced, `garage` and `match` are stale until
    // AddReceivers sets them again.
    AdsManager* manager = nullptr;
    GarageStub* garage = nullptr;
    MatchStub* match = nullptr;
};

// After a success the network following the one shown is tried first next time. On Amazon the
// rotation still passes through the video network, but the request moves on from it, so the zone
// and cache networks alternate.
TEST(AdsManagerTest, SuccessfulRequestsRotateTheFirstNetworkTried) {
    struct Case {
        Market market;
        AdNetworkId order[4];
    };
    const Case cases[] = {
        {Market::GooglePlay,
         {AdNetworkId::VideoNetwork, AdNetworkId::ZoneNetwork, AdNetworkId::CacheNetwork,
          AdNetworkId::VideoNetwork}},
        // The video network serves no Amazon build: it is never started nor shown.
        {Market::Amazon,
         {AdNetworkId::ZoneNetwork, AdNetworkId::CacheNetwork, AdNetworkId::ZoneNetwork,
          AdNetworkId::CacheNetwork}},
    };
    for (const Case& c : cases) {
        AdsRun run(Networks(true, true, true), c.market);
        // Two zones, the regular and the rewarded one, are set up in both markets.
        EXPECT_TRUE(run.game.log->Contains("[ZoneNetwork] Initialized 2"));
        EXPECT_EQ(run.game.app.Ads().VideoNetwork().IsInitialized(), c.market != Market::Amazon);
        for (AdNetworkId expected : c.order) {
            SCOPED_TRACE(platform::AdNetworkName(expected));
            ASSERT_TRUE(run.manager->ShowAdsReward(AdsManager::FreeCoinsReward));
            EXPECT_EQ(run.Playing(), expected);
            run.WatchToTheEnd();
            // Without this wait, a network whose turn has come could still be empty, and the
            // request would skip it and break the expected order.
            run.game.RunFor(3 * Fill);  // the networks fill again
        }
        EXPECT_EQ(run.garage->coins, 4);
    }
}

// The search starts at `first` and wraps round in the order video, zone, cache. The new first is
// the network after the one shown, not after the one tried first: starting at the cache network
// with only video and zone ready, video plays and zone comes next.
TEST(AdsManagerTest, NetworksThatAreNotReadyAreSkippedInTheRotationsOrder) {
    struct Case {
        bool video, zone, cache;
        Ads first;
        AdNetworkId shown;
        Ads firstAfter;
    };
    // In the last case the search passes cache and video before it reaches zone, and the network
    // after zone is cache again, so the rotation ends where it began.
    const Case cases[] = {
        // Only the cache network: it plays, and the video network stays first.
        {false, false, true, Ads::VideoNetwork, AdNetworkId::CacheNetwork, Ads::VideoNetwork},
        {false, true, true, Ads::VideoNetwork, AdNetworkId::ZoneNetwork, Ads::CacheNetwork},
        {true, false, false, Ads::ZoneNetwork, AdNetworkId::VideoNetwork, Ads::ZoneNetwork},
        {true, true, false, Ads::CacheNetwork, AdNetworkId::VideoNetwork, Ads::ZoneNetwork},
        {false, true, false, Ads::CacheNetwork, AdNetworkId::ZoneNetwork, Ads::CacheNetwork},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "ready " << c.video << c.zone << c.cache << ", first "
                                          << static_cast<int>(c.first));
        AdsRun run(Networks(c.video, c.zone, c.cache));
        run.manager->curAdsV4VCId = c.first;
        ASSERT_TRUE(run.manager->ShowAdsReward(AdsManager::DoubleScoreReward));
        EXPECT_EQ(run.Playing(), c.shown);
        EXPECT_EQ(run.manager->curAdsV4VCId, c.firstAfter);
        run.WatchToTheEnd();
        EXPECT_EQ(run.match->doubled, 1);
        EXPECT_EQ(run.manager->rewardType, AdsManager::NoReward);
    }
}

// The two kinds of request differ on failure: a numbered type stays in rewardType, where a later
// video can pay it, while a callback is released without being called.
TEST(AdsManagerTest, WithNoNetworkReadyARequestFailsAndKeepsOnlyItsRewardType) {
    AdsRun run(Networks(false, false, false));
    bool called = false;
    EXPECT_FALSE(run.manager->ShowAdsReward(AdsManager::ColorUnlockReward));
    EXPECT_TRUE(run.game.log->Contains("Fail"));
    EXPECT_EQ(run.manager->rewardType, AdsManager::ColorUnlockReward);
    EXPECT_FALSE(run.manager->ShowAdsReward([&] { called = true; }));
    EXPECT_FALSE(run.manager->reward);  // dropped at once
    EXPECT_EQ(run.manager->curAdsV4VCId, Ads::VideoNetwork);
    // Long enough for any video or late fill to have finished, so a delayed payment would be seen.
    run.game.RunFor(10);
    EXPECT_FALSE(called);
    EXPECT_EQ(run.Paid(), 0);
    EXPECT_EQ(run.Runtime().ShowsAsked(), 0u);
}

// Covers each network with each result. Just one network is ready per case, so the request is
// certain to play the one whose result is being tested.
TEST(AdsManagerTest, OnlyAVideoWatchedToTheEndPays) {
    struct Case {
        AdNetworkId network;
        AdResult result;
        const char* line;  ///< the video network's result line
    };
    const Case cases[] = {
        {AdNetworkId::VideoNetwork, AdResult::Finished, "The ad was successfully shown."},
        {AdNetworkId::VideoNetwork, AdResult::Skipped,
         "The ad was skipped before reaching the end."},
        {AdNetworkId::VideoNetwork, AdResult::Failed, "The ad failed to be shown."},
        {AdNetworkId::ZoneNetwork, AdResult::Finished, nullptr},
        {AdNetworkId::ZoneNetwork, AdResult::Skipped, nullptr},
        {AdNetworkId::ZoneNetwork, AdResult::Failed, nullptr},
        {AdNetworkId::CacheNetwork, AdResult::Finished, nullptr},
        {AdNetworkId::CacheNetwork, AdResult::Skipped, nullptr},
        {AdNetworkId::CacheNetwork, AdResult::Failed, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(platform::AdNetworkName(c.network)) + " " +
                     platform::AdResultName(c.result));
        AdsRun run(Networks(c.network == AdNetworkId::VideoNetwork,
                            c.network == AdNetworkId::ZoneNetwork,
                            c.network == AdNetworkId::CacheNetwork, c.result));
        ASSERT_TRUE(run.manager->ShowAdsReward(AdsManager::FreeCoinsReward));
        run.WatchToTheEnd();
        bool finished = c.result == AdResult::Finished;
        EXPECT_EQ(run.garage->coins, finished ? 1 : 0);
        // A video that did not pay leaves its reward type waiting.
        EXPECT_EQ(run.manager->rewardType,
                  finished ? AdsManager::NoReward : AdsManager::FreeCoinsReward);
        // Result lines are checked for the video network alone; the other cases carry a null line.
        if (c.line) {
            EXPECT_TRUE(run.game.log->Contains(c.line));
        }
    }
}

// The first video closes at 2 s and its refill comes at about 2.5 s, but the second request is
// made at about 2.1 s, while the zone network is empty.
TEST(AdsManagerTest, AZoneVideoAskedForBeforeTheNextFillFailsLikeANetworkThatIsNotReady) {
    struct Case {
        bool cache;                        ///< whether the cache network can take over
        std::optional<AdNetworkId> shown;  ///< what the second request plays
        Ads firstAfter;                    ///< the rotation after it
    };
    const Case cases[] = {
        // Alone, the zone network has nothing to play until its next fill: "Fail", and the
        // rotation stays where it was.
        {false, std::nullopt, Ads::ZoneNetwork},
        // With another network ready the request moves on to it, as past any network not ready.
        {true, AdNetworkId::CacheNetwork, Ads::VideoNetwork},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cache ? "cache network ready" : "zone network alone");
        AdsRun run(Networks(false, true, c.cache));
        run.manager->curAdsV4VCId = Ads::ZoneNetwork;
        ASSERT_TRUE(run.manager->ShowAdsReward(AdsManager::FreeCoinsReward));
        EXPECT_EQ(run.Playing(), AdNetworkId::ZoneNetwork);
        run.WatchToTheEnd();
        ASSERT_EQ(run.garage->coins, 1);

        // Asked for again at once: the ad just closed is spent and its refill is on its way.
        run.manager->curAdsV4VCId = Ads::ZoneNetwork;
        std::uint64_t shows = run.Runtime().ShowsAsked();
        EXPECT_EQ(run.manager->ShowAdsReward(AdsManager::FreeCoinsReward), c.shown.has_value());
        EXPECT_EQ(run.Playing(), c.shown);
        // A request that finds the zone ad spent must not reach the runtime as a show, so the
        // count rises just when the cache network takes over.
        EXPECT_EQ(run.Runtime().ShowsAsked(), shows + (c.shown ? 1 : 0));
        // The log covers the whole run, so this also proves that the first request did not fail.
        EXPECT_EQ(run.game.log->Contains("Fail"), !c.shown);
        EXPECT_EQ(run.manager->curAdsV4VCId, c.firstAfter);
        run.WatchToTheEnd();
        EXPECT_EQ(run.garage->coins, c.shown ? 2 : 1);

        // Once the refill has come, the zone network plays again.
        run.game.RunFor(3 * Fill);
        run.manager->curAdsV4VCId = Ads::ZoneNetwork;
        ASSERT_TRUE(run.manager->ShowAdsReward(AdsManager::FreeCoinsReward));
        EXPECT_EQ(run.Playing(), AdNetworkId::ZoneNetwork);
    }
}

// A direct show that plays the rewarded zone moves the rotation on, here from video past zone to
// cache. The later shows, of a spent ad or of the regular zone, must leave it where it was put.
TEST(AdsManagerTest, ADirectShowOfASpentZoneAdShowsNothingAndLeavesTheRotationAlone) {
    AdsRun run(Networks(false, true, false));
    run.manager->ShowAds(4);
    EXPECT_EQ(run.Playing(), AdNetworkId::ZoneNetwork);
    EXPECT_EQ(run.manager->curAdsV4VCId, Ads::CacheNetwork);
    run.WatchToTheEnd();
    run.manager->curAdsV4VCId = Ads::VideoNetwork;
    std::uint64_t shows = run.Runtime().ShowsAsked();
    // Each spent ad is asked for again before its refill, which comes a fill delay after it
    // closed.
    for (int num : {4, 1, 1}) {
        run.manager->ShowAds(num);
        run.WatchToTheEnd();
    }
    EXPECT_EQ(run.Runtime().ShowsAsked(), shows + 1);  // the regular zone's ad, shown once
    EXPECT_EQ(run.manager->curAdsV4VCId, Ads::VideoNetwork);
}

// The waiting reward type belongs to the manager and not to a network, so a skipped video on one
// network can be made good by a finished video on another.
TEST(AdsManagerTest, ADirectShowOfARewardedVideoPaysTheTypeLeftWaiting) {
    // The video network's video is skipped; the cache network's, shown directly, pays.
    platform::AdSettings s = Networks(true, false, true);
    // Overrides the result of this one network; the cache network keeps the default Finished.
    s.Of(AdNetworkId::VideoNetwork).result = AdResult::Skipped;
    AdsRun run(s);
    ASSERT_TRUE(run.manager->ShowAdsReward(AdsManager::DoubleScoreReward));
    run.WatchToTheEnd();
    EXPECT_EQ(run.match->doubled, 0);
    run.manager->ShowAds(5);
    EXPECT_EQ(run.Playing(), AdNetworkId::CacheNetwork);
    run.WatchToTheEnd();
    EXPECT_EQ(run.match->doubled, 1);
    // With nothing waiting, a direct show pays nothing.
    run.game.RunFor(3 * Fill);
    run.manager->ShowAds(5);
    run.WatchToTheEnd();
    // Still the single payment from before: paying cleared the waiting type, so the second direct
    // show had nothing to pay.
    EXPECT_EQ(run.Paid(), 1);
}

// Each row lists the counters expected after two videos, the second without a request, so a type
// that was not cleared would be paid twice. NoReward and the unknown type 7 still play a video,
// pay nobody and end with rewardType at NoReward.
TEST(AdsManagerTest, EachRewardTypeIsPaidOnceByItsReceiver) {
    struct Case {
        int type;
        int colors, coins, doubled, callbacks;
    };
    const Case cases[] = {
        {AdsManager::ColorUnlockReward, 1, 0, 0, 0}, {AdsManager::FreeCoinsReward, 0, 1, 0, 0},
        {AdsManager::DoubleScoreReward, 0, 0, 1, 0}, {AdsManager::CallbackReward, 0, 0, 0, 1},
        {AdsManager::NoReward, 0, 0, 0, 0},          {7, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        AdsRun run(Networks(true, true, true));
        int callbacks = 0;
        if (c.type == AdsManager::CallbackReward)
            ASSERT_TRUE(run.manager->ShowAdsReward([&] { ++callbacks; }));
        else
            ASSERT_TRUE(run.manager->ShowAdsReward(c.type));
        // Callbacks are added by hand because Paid counts the stubs alone.
        EXPECT_EQ(run.Paid() + callbacks, 0);  // nothing before the video has played
        run.WatchToTheEnd();
        // A later video with no request of its own pays nothing more.
        run.manager->ShowAds(5);
        run.WatchToTheEnd();
        EXPECT_EQ(run.garage->colors, c.colors);
        EXPECT_EQ(run.garage->coins, c.coins);
        EXPECT_EQ(run.match->doubled, c.doubled);
        EXPECT_EQ(callbacks, c.callbacks);
        EXPECT_FALSE(run.manager->reward);
        EXPECT_EQ(run.manager->rewardType, AdsManager::NoReward);
    }
}

// Utils holds no reference set by the test, yet its calls reach the manager in the scene, and the
// rewarded request then follows the same path as a direct call.
TEST(AdsManagerTest, AnInterfaceControlAsksForTheRewardTypeItNames) {
    AdsRun run(Networks(true, true, true));
    auto& utils = run.Scene().CreateObject("Shell").AddComponent<shell::Utils>();
    utils.ShowAdsReward(AdsManager::DoubleScoreReward);
    EXPECT_EQ(run.manager->rewardType, AdsManager::DoubleScoreReward);
    run.WatchToTheEnd();
    EXPECT_EQ(run.match->doubled, 1);

    // A control may also show one network's video by number; it plays, and pays nothing.
    run.game.RunFor(3 * Fill);
    utils.ShowAds(2);
    EXPECT_EQ(run.Playing(), AdNetworkId::CacheNetwork);
    run.WatchToTheEnd();
    // The one payment is the double score from above; the second video found no type waiting.
    EXPECT_EQ(run.Paid(), 1);
}

TEST(AdsManagerTest, ARewardWithNobodyToPayItIsDropped) {
    AdsRun run(Networks(true, true, true));
    // From here `run.garage` points at a destroyed component, so Paid must not be called in this
    // test.
    run.Scene().DestroyImmediate(run.garage->Object());
    ASSERT_TRUE(run.manager->ShowAdsReward(AdsManager::ColorUnlockReward));
    run.WatchToTheEnd();
    EXPECT_EQ(run.match->doubled, 0);
    // The type is cleared although nobody received it, so a garage created later would not be paid
    // for this video.
    EXPECT_EQ(run.manager->rewardType, AdsManager::NoReward);
}

// The later manager has the same object name as the first, so the lookup by name shows which of
// the two survived. It must also not start the networks again, which the count of setup lines at
// the end checks.
TEST(AdsManagerTest, TheManagerOutlivesSceneChangesAndALaterOneDestroysItself) {
    AdsRun run(Networks(true, true, true));
    AdsManager* first = run.manager;
    run.game.app.LoadEmptyScene("Next");
    AddManager(run.Scene());
    EXPECT_EQ(run.Scene().Find("Ads"), &first->Object());
    EXPECT_EQ(run.Scene().FindObjectsOfType<AdsManager>().size(), 1u);
    EXPECT_EQ(AdsManager::Instance(), first);
    // The kept manager pays through the receivers of the scene now loaded.
    run.AddReceivers();
    run.game.Frames(1);
    ASSERT_TRUE(first->ShowAdsReward(AdsManager::DoubleScoreReward));
    run.WatchToTheEnd();
    EXPECT_EQ(run.match->doubled, 1);
    int setups = 0;
    // Matches the start of the line, so a second setup is counted whatever number of zones it
    // reports.
    for (const auto& line : run.game.log->lines)
        setups += line.text.starts_with("[ZoneNetwork] Initialized") ? 1 : 0;
    EXPECT_EQ(setups, 1);
}

// The callback is released after its call, so the second video, shown directly once the zone has
// refilled, finds nothing to run.
TEST(AdsManagerTest, ACallbackIsCalledOnceOnCompletionAndThenForgotten) {
    AdsRun run(Networks(false, true, false));
    int calls = 0;
    ASSERT_TRUE(run.manager->ShowAdsReward([&] { ++calls; }));
    EXPECT_EQ(run.manager->rewardType, AdsManager::CallbackReward);
    EXPECT_EQ(calls, 0);
    run.WatchToTheEnd();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(run.manager->reward);
    run.game.RunFor(3 * Fill);
    run.manager->ShowAds(4);
    run.WatchToTheEnd();
    EXPECT_EQ(calls, 1);
}

// Built without AdsRun, because a zone field has to be changed between adding the manager and its
// first frame. An empty zone name is left out of the setup: Amazon then reports one zone instead
// of two, and a rewarded request has nothing to play.
TEST(AdsManagerTest, TheZoneNetworkNeedsItsApplicationIdAndTakesItsZonesFromTheMarket) {
    struct Case {
        Market market;
        bool rewardedZone;
        const char* line;
    };
    const Case cases[] = {
        {Market::GooglePlay, true, "[ZoneNetwork] Initialized 2"},
        {Market::Amazon, false, "[ZoneNetwork] Initialized 1"},
        {Market::AppStore, false, nullptr},  // no application id: left out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.market));
        testing::TestApp game;
        game.app.Ads().SetSettings(Networks(false, true, false));
        AdsManager& manager = AddManager(game.Scene(), c.market);
        // Done for every case, but it matters for Amazon alone, since Google Play reads its own
        // fields.
        manager.zoneNetworkZoneV4VC_Am.clear();
        game.Frames(1);
        game.RunFor(3 * Fill);
        // Checks the prefix without the count, so the App Store case proves that no setup took
        // place at all.
        EXPECT_EQ(game.log->Contains("[ZoneNetwork] Initialized"), c.line != nullptr);
        if (c.line) {
            EXPECT_TRUE(game.log->Contains(c.line));
        }
        EXPECT_EQ(manager.ShowAdsReward(AdsManager::FreeCoinsReward), c.rewardedZone);
    }
}

// A control stays active when its isAmazon flag equals whether the market is Amazon. A run without
// a manager counts as not Amazon, so its rows match those of Google Play.
TEST(AdsManagerTest, AnAmazonSwitcherShowsOnlyTheControlsOfItsMarket) {
    struct Case {
        std::optional<Market> market;  ///< none: the run has no ad manager
        bool isAmazon;
        bool shown;
    };
    const Case cases[] = {
        {Market::GooglePlay, true, false}, {Market::Amazon, true, true},
        {Market::GooglePlay, false, true}, {Market::Amazon, false, false},
        {std::nullopt, true, false},       {std::nullopt, false, true},
    };
    for (const Case& c : cases) {
        testing::TestApp game;
        if (c.market)
            AddManager(game.Scene(), *c.market);
        auto& control = game.Scene().CreateObject("Control");
        control.AddComponent<AmazonSwitcher>().isAmazon = c.isAmazon;
        // The switcher decides during this frame, so isAmazon has to be set before it.
        game.Frames(1);
        EXPECT_EQ(control.ActiveSelf(), c.shown)
            << (c.market ? static_cast<int>(*c.market) : -1) << " " << c.isAmazon;
    }
}

}  // namespace
}  // namespace crumple::ads
