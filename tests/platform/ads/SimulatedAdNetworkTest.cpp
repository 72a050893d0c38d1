/*
 * Exercises the three simulated ad networks and the video overlay on a stepped clock. The settings
 * give a 1 s fill and a 4 s video, and the tests look just before and just after each of those
 * moments. Results are collected in lists by callbacks, which shows both what was reported and
 * that it came on a later frame, not from inside the call. All networks share one screen, so a
 * video showing on it makes other placements unavailable. Settings must be in place before a
 * network is started or asked for a video.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/AdNetworks.h"
#include "platform/ads/AdVideoOverlay.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/TestApp.h"

namespace crumple::platform {
namespace {

// The numbers the timings below are built on. Just one zone, reward, pays for a watched video.
AdNetworkSettings Network(AdResult result = AdResult::Finished, bool ready = true) {
    AdNetworkSettings s;
    s.ready = ready;
    s.fillDelay = 1;
    s.videoLength = 4;
    s.result = result;
    s.rewardedZones = {"reward"};
    return s;
}

/// The networks of a headless run, stepped in frames of 0.1 s.
class SimulatedAdNetworkTest : public ::testing::Test {
protected:
    AdNetworks& Ads() { return game.app.Ads(); }
    // Turns seconds into whole frames of 0.1 s. Adding 0.5 rounds to the nearest count, so 3.9 s
    // gives 39 frames even if the product falls slightly short of 39.
    void Seconds(double s) { game.Frames(static_cast<int>(s * 10 + 0.5), 0.1f); }
    void Configure(AdResult result, bool ready = true) {
        Ads().SetSettings(AdSettings::AllAlike(Network(result, ready)));
    }

    testing::TestApp game;
};

TEST_F(SimulatedAdNetworkTest, VideoPlacementsAreReadyAFillDelayAfterStartingAndAfterEachVideo) {
    Configure(AdResult::Finished);
    VideoNetworkSdk& video = Ads().VideoNetwork();
    EXPECT_FALSE(video.IsReady("rewarded"));  // not initialised
    video.Initialize(false);
    // Nine frames are one short of the 1 s fill, and the tenth completes it. The same pair of
    // steps is used again after the video.
    Seconds(0.9);
    EXPECT_FALSE(video.IsReady("rewarded"));
    Seconds(0.1);
    ASSERT_TRUE(video.IsReady("rewarded"));
    std::vector<AdResult> results;
    // The video runs for 4 s: 39 frames without a result, then the fortieth delivers it. The
    // placement starts a new fill at that point, not when the show began.
    video.Show("rewarded", [&](AdResult r) { results.push_back(r); });
    EXPECT_TRUE(results.empty());  // never from inside the show
    EXPECT_FALSE(video.IsReady("rewarded"));
    EXPECT_FALSE(video.IsReady("other"));  // the screen is taken
    Seconds(3.9);
    EXPECT_TRUE(results.empty());
    Seconds(0.1);
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Finished});
    Seconds(0.9);
    EXPECT_FALSE(video.IsReady("rewarded"));
    Seconds(0.1);
    EXPECT_TRUE(video.IsReady("rewarded"));
    // A placement that is not ready fails, on the next frame.
    video.Show("", [&](AdResult r) { results.push_back(r); });
    // The refused show has not reported yet, so the list still holds the first result alone. The
    // failure arrives with the next frame.
    EXPECT_EQ(results.size(), 1u);
    Seconds(0.1);
    EXPECT_EQ(results.back(), AdResult::Failed);
}

TEST_F(SimulatedAdNetworkTest, EachResultEndsTheVideoItsOwnWay) {
    struct Case {
        AdResult result;
        double onScreen;  ///< s before it ends
    };
    // A finished video plays its full 4 s, a skipped one leaves halfway, and a failed one ends on
    // the first frame.
    const Case cases[] = {{AdResult::Finished, 4}, {AdResult::Skipped, 2}, {AdResult::Failed, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(AdResultName(c.result));
        // Each case gets its own app, so cached videos and the last-video record start out empty.
        testing::TestApp run;
        run.app.Ads().SetSettings(AdSettings::AllAlike(Network(c.result)));
        CacheNetworkSdk& cache = run.app.Ads().CacheNetwork();
        std::vector<std::string> events;
        cache.didCompleteRewardedVideo.Add(
            [&](const std::string&, int) { events.push_back("done"); });
        cache.didDismissRewardedVideo.Add(
            [&](const std::string&) { events.push_back("dismissed"); });
        cache.CacheRewardedVideo("Default");
        // 1.1 s, one frame more than the fill takes.
        run.Frames(11, 0.1f);
        ASSERT_TRUE(cache.HasRewardedVideo("Default"));
        cache.ShowRewardedVideo("Default");
        EXPECT_FALSE(cache.HasRewardedVideo("Default"));  // used up until cached again
        // Stops one frame before the expected end. For a finished video that is 39 frames with no
        // event, and the single frame below brings it.
        run.Frames(static_cast<int>(c.onScreen * 10 + 0.5) - 1, 0.1f);
        if (c.onScreen > 0) {
            EXPECT_TRUE(events.empty());
        }
        run.Frames(1, 0.1f);
        std::vector<std::string> expected = {"dismissed"};
        // Completion is reported before dismissal, and just for a watched video. Dismissal comes
        // in each case, so a listener can rely on it to learn that the screen is free.
        if (c.result == AdResult::Finished)
            expected.insert(expected.begin(), "done");
        EXPECT_EQ(events, expected);
        ASSERT_TRUE(run.app.Ads().Runtime().LastVideo());
        EXPECT_EQ(run.app.Ads().Runtime().LastVideo()->result, c.result);
    }
}

TEST_F(SimulatedAdNetworkTest, ZoneAdsFillAfterConfigurationAndAreShownOnce) {
    Configure(AdResult::Finished);
    ZoneNetworkSdk& zone = Ads().ZoneNetwork();
    std::vector<ZoneAd> filled, closed;
    std::vector<std::pair<std::string, bool>> granted;
    zone.onRequestFilled.Add([&](const ZoneAd& ad) { filled.push_back(ad); });
    zone.onClosed.Add([&](const ZoneAd& ad) { closed.push_back(ad); });
    zone.onRewardGranted.Add([&](const std::string& id, bool ok, const std::string&, int) {
        granted.emplace_back(id, ok);
    });
    std::vector<std::string> configured;
    zone.onConfigurationCompleted.Add([&](const std::vector<std::string>& z) { configured = z; });
    zone.RequestInterstitialAd("reward");  // before configuration: ignored
    zone.Configure("app", {"regular", "reward"});
    // Configuration is reported on a later frame, so the list is still empty right after the call.
    EXPECT_TRUE(configured.empty());
    Seconds(0.1);
    EXPECT_EQ(configured, (std::vector<std::string>{"regular", "reward"}));
    zone.RequestInterstitialAd("reward");
    zone.RequestInterstitialAd("regular");
    // Neither this request nor the one made before configuration may produce an ad, which is why
    // exactly two fills are expected below.
    zone.RequestInterstitialAd("unknown");
    Seconds(1.1);
    ASSERT_EQ(filled.size(), 2u);
    EXPECT_EQ(filled[0].zoneId, "reward");

    zone.Show(filled[1]);  // a regular zone grants nothing
    // A little over the 4 s video, so the close has been reported before the checks.
    Seconds(4.1);
    EXPECT_TRUE(granted.empty());
    ASSERT_EQ(closed.size(), 1u);
    zone.Show(filled[0]);
    Seconds(4.1);
    EXPECT_EQ(granted, (std::vector<std::pair<std::string, bool>>{{"reward", true}}));
    // Shown once: showing it again plays nothing and closes it as not watched.
    zone.Show(filled[0]);
    // Nothing occupies the screen, but the caller still gets its answer a frame later: a refused
    // reward and a close. That makes three closes, for the regular ad, the reward ad and this
    // repeat.
    EXPECT_FALSE(Ads().Runtime().Busy());
    Seconds(0.1);
    EXPECT_EQ(granted.back(), std::make_pair(std::string("reward"), false));
    EXPECT_EQ(closed.size(), 3u);
}

TEST_F(SimulatedAdNetworkTest, ANetworkWithoutVideosNeverFills) {
    Configure(AdResult::Finished, false);
    Ads().VideoNetwork().Initialize(false);
    Ads().CacheNetwork().CacheRewardedVideo("Default");
    int filled = 0;
    Ads().ZoneNetwork().onRequestFilled.Add([&](const ZoneAd&) { ++filled; });
    Ads().ZoneNetwork().Configure("app", {"reward"});
    // Lets the configuration complete, so the request that follows is not dropped for coming too
    // early and the missing fill is due to the network having no videos.
    Seconds(0.1);
    Ads().ZoneNetwork().RequestInterstitialAd("reward");
    // Thirty times the fill delay, so a late fill would have been seen.
    Seconds(30);
    EXPECT_FALSE(Ads().VideoNetwork().IsReady("rewarded"));
    EXPECT_FALSE(Ads().CacheNetwork().HasRewardedVideo("Default"));
    EXPECT_EQ(filled, 0);
}

TEST_F(SimulatedAdNetworkTest, TheOverlayCountsDownOnRealTimeAndItsCloseControlSkips) {
    Configure(AdResult::Finished);
    VideoNetworkSdk& video = Ads().VideoNetwork();
    video.Initialize(false);
    Seconds(1);
    std::vector<AdResult> results;
    video.Show("rewarded", [&](AdResult r) { results.push_back(r); });
    game.app.Time().timeScale = 0;  // a paused game still sees its video end
    // Read after the clock was stopped, so the exact comparison at the end proves that the whole
    // video passed without game time moving.
    double paused = game.app.Time().Time();
    Seconds(0.1);
    SceneObject* overlay = game.Scene().Find(AdVideoOverlay::ObjectName);
    ASSERT_NE(overlay, nullptr);
    // The countdown rounds up: 3.9 s left reads as 4, and one second later 2.9 s reads as 3.
    EXPECT_EQ(game.Scene().Find("AdVideo/Countdown")->GetComponent<Text>()->text, "Reward in 4");
    Seconds(1);
    EXPECT_EQ(game.Scene().Find("AdVideo/Countdown")->GetComponent<Text>()->text, "Reward in 3");
    // A scene change keeps the video on the screen.
    game.app.LoadEmptyScene("Next");
    Seconds(0.1);
    // The same object is expected, not a new overlay that looks alike, so the running countdown
    // and callback survive the change.
    ASSERT_EQ(game.Scene().Find(AdVideoOverlay::ObjectName), overlay);
    // The settings would let this video finish, so a skipped result can come from this click
    // alone. It too is reported on the next frame, when the overlay goes away.
    game.Scene().Find("AdVideo/Close")->GetComponent<Button>()->Click();
    EXPECT_TRUE(results.empty());
    Seconds(0.1);
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Skipped});
    EXPECT_EQ(game.Scene().Find(AdVideoOverlay::ObjectName), nullptr);
    EXPECT_EQ(game.app.Time().Time(), paused);
}

}  // namespace
}  // namespace crumple::platform
