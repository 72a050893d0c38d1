#pragma once

#include <functional>
#include <string>

#include "platform/ads/AdSettings.h"
#include "platform/ads/ZoneNetworkSdk.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UiCodecs.h"

namespace crumple::platform {
class AdNetworks;
}

namespace crumple::ads {

/// The store the build is made for.
enum class Market { GooglePlay = 0, Amazon = 1, AppStore = 2 };

/// The three networks, as the rotation of rewarded videos names them.
enum class Ads { VideoNetwork = 0, ZoneNetwork = 1, CacheNetwork = 2 };

/// Shows rewarded videos through the three networks, trying them in a rotating order, and pays
/// the reward of the one watched to the end: a colour or free coins in the garage, the match
/// reward once more in the arena, or the caller's callback. One lives for the whole run: the
/// first scene that holds one keeps it, and every later copy destroys itself.
class AdsManager : public platform::Component {
public:
    /// What a finished video pays.
    static constexpr int NoReward = -1;
    static constexpr int ColorUnlockReward = 1;
    static constexpr int FreeCoinsReward = 2;
    static constexpr int DoubleScoreReward = 3;
    static constexpr int CallbackReward = 4;

    /// The one live ad manager, or null before the first is created.
    static AdsManager* Instance() { return instance_.Get(); }

    Market market = Market::GooglePlay;
    std::string zoneNetworkAppId_GP, zoneNetworkZone_GP, zoneNetworkZoneV4VC_GP;
    std::string zoneNetworkAppId_Am, zoneNetworkZone_Am, zoneNetworkZoneV4VC_Am;
    std::string zoneNetworkAppId_ios, zoneNetworkZone_ios, zoneNetworkZoneV4VC_ios;
    /// The triple of the market in use, copied at setup.
    std::string zoneNetworkAppId, zoneNetworkZone, zoneNetworkZoneV4VC;
    std::string videoNetworkZoneV4VC = "rewardedVideo";
    std::string videoNetworkDefaultZone = "video";
    /// The zone network's last ad for each zone, empty from its show until the next fill.
    platform::ZoneAd _adRegular;
    platform::ZoneAd _adReward;
    Ads curAdsV4VCId = Ads::VideoNetwork;  ///< tried first for the next rewarded video
    int rewardType = NoReward;             ///< what the next completed rewarded video pays
    std::function<void()> reward;          ///< paid for reward type 4

    /// Asks for a rewarded video that pays nothing.
    bool ShowAdsReward() { return ShowAdsReward(NoReward); }
    /// Asks for a rewarded video that pays `type`. True when a network started a video (not a
    /// promise of a reward); false, after logging "Fail", when none had one ready.
    bool ShowAdsReward(int type);
    /// Asks for a rewarded video that calls `callback` once watched; a false result drops it.
    bool ShowAdsReward(std::function<void()> callback);
    /// Shows one network's ad directly, by number (0 to 5), whatever the rotation says.
    void ShowAds(int num);
    void ShowCrossPromo() {}

    /// Pays what `rewardType` says, then forgets it: a network reported a completed video.
    void Reward();

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void DescribeFields(platform::FieldList<AdsManager>& fields);
    static void DescribeOperations(platform::OperationList<AdsManager>& operations);

private:
    platform::AdNetworks& Networks() const;
    bool VideoNetworkServesMarket() const;

    void SetupZoneNetwork();
    void SetupVideoNetwork();
    void SetupCacheNetwork();
    void RequestInterstitialAd(const platform::ZoneAd& handle);
    void HandleShowResult(platform::AdResult result);

    bool ShowVideoNetworkReward();
    bool ShowZoneNetworkReward();
    void ShowZoneAd(platform::ZoneAd& ad);
    bool ShowCacheNetworkReward();
    void ShowVideoNetwork();
    void ShowZoneNetwork();
    void ShowCacheNetwork();
    bool Show(Ads network);

    void SubscribeZoneNetwork();
    void UnsubscribeZoneNetwork();

    inline static platform::Ref<AdsManager> instance_;
    struct ZoneSubscriptions {
        platform::Event<void()>::Id filled = 0, granted = 0, expiring = 0, closed = 0,
                                    configured = 0;
    } zoneEvents_;
    struct CacheSubscriptions {
        platform::Event<void()>::Id completed = 0, dismissedInterstitial = 0, dismissedRewarded = 0;
    } cacheEvents_;
    bool zoneSubscribed_ = false;
    bool cacheSubscribed_ = false;
};

}  // namespace crumple::ads

namespace crumple::platform {

template <>
struct FieldCodec<ads::Market> {
    static constexpr const char* Names[] = {"GooglePlay", "Amazon", "AppStore"};
    static void Check(const nlohmann::json& v, const CheckContext& ctx) {
        NamedEnumCodec<ads::Market, 3>::Check(v, ctx, Names);
    }
    static void Apply(const nlohmann::json& v, ads::Market& out, const ApplyContext&) {
        NamedEnumCodec<ads::Market, 3>::Apply(v, out, Names);
    }
};

}  // namespace crumple::platform
