/*
 * Plays ads from three networks and pays for rewarded videos. A request stores what to pay in
 * rewardType, then Show() tries the networks in turn, starting at curAdsV4VCId; the one that
 * starts a video moves that field on to the network after it. Payment comes later and by another
 * path: the zone and cache networks report a watched video through events, the video network
 * through the callback given to its show, and all of them end in Reward(). The cache subscriptions
 * last from OnEnable to OnDisable, the zone ones from OnStart to OnDestroy.
 */
#include "ads/AdsManager.h"

#include <array>

#include "ads/RewardReceivers.h"
#include "platform/ads/AdNetworks.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"

namespace crumple::ads {

namespace {

// Built on the first call and kept for the rest of the run, so the returned reference stays valid
// for callers.
const std::string& DefaultLocation() {
    static const std::string location = platform::CacheNetworkSdk::DefaultLocation;
    return location;
}

}  // namespace

platform::AdNetworks& AdsManager::Networks() const {
    return GetScene().GetEngine().Ads();
}

// False on Amazon, where the video network is neither initialized nor asked whether an ad is
// ready. The setup and both show methods must keep using this same test.
bool AdsManager::VideoNetworkServesMarket() const {
    return market == Market::GooglePlay || market == Market::AppStore;
}

void AdsManager::OnCreate() {
    // A later copy leaves before it touches instance_, so the first manager stays the registered
    // one. The comparison with this keeps the live manager from destroying itself should it come
    // through here again.
    if (AdsManager* live = Instance(); live && live != this) {
        GetScene().DestroyImmediate(Object());
        return;
    }
    GetScene().DontDestroyOnLoad(Object());
    instance_ = this;
}

// Each handler holds a Ref instead of a bare this and tests it before use, because the network can
// raise an event after the manager is gone. The ids returned by Add are the only way OnDisable can
// take these handlers off again.
void AdsManager::OnEnable() {
    platform::CacheNetworkSdk& cache = Networks().CacheNetwork();
    platform::Ref<AdsManager> self(this);
    // The location and the amount reported by the network are ignored: what is paid depends on
    // rewardType alone.
    cacheEvents_.completed = cache.didCompleteRewardedVideo.Add([self](const std::string&, int) {
        if (self)
            self->Reward();
    });
    // A shown ad is used up, so its dismissal asks for the next one at the same location. Without
    // this the later Has... checks would find nothing new loaded by this class.
    cacheEvents_.dismissedInterstitial =
        cache.didDismissInterstitial.Add([self](const std::string& location) {
            if (self)
                self->Networks().CacheNetwork().CacheInterstitial(location);
        });
    cacheEvents_.dismissedRewarded =
        cache.didDismissRewardedVideo.Add([self](const std::string& location) {
            if (self)
                self->Networks().CacheNetwork().CacheRewardedVideo(location);
        });
    cacheSubscribed_ = true;
}

void AdsManager::OnDisable() {
    // The flag makes a disable without a matching enable, or a second disable, do nothing, so ids
    // that were never handed out are not removed.
    if (!cacheSubscribed_)
        return;
    platform::CacheNetworkSdk& cache = Networks().CacheNetwork();
    cache.didCompleteRewardedVideo.Remove(cacheEvents_.completed);
    cache.didDismissInterstitial.Remove(cacheEvents_.dismissedInterstitial);
    cache.didDismissRewardedVideo.Remove(cacheEvents_.dismissedRewarded);
    cacheSubscribed_ = false;
}

void AdsManager::OnStart() {
    SetupZoneNetwork();
    SetupVideoNetwork();
    SetupCacheNetwork();
}

void AdsManager::OnDestroy() {
    // The networks outlive every scene; they must not call a manager that is gone.
    UnsubscribeZoneNetwork();
}

// Copies the chosen market's three ids into the fields the rest of the class reads, so this has to
// run before any zone is requested or compared.
void AdsManager::SetupZoneNetwork() {
    switch (market) {
        case Market::GooglePlay:
            zoneNetworkAppId = zoneNetworkAppId_GP;
            zoneNetworkZone = zoneNetworkZone_GP;
            zoneNetworkZoneV4VC = zoneNetworkZoneV4VC_GP;
            break;
        case Market::Amazon:
            zoneNetworkAppId = zoneNetworkAppId_Am;
            zoneNetworkZone = zoneNetworkZone_Am;
            zoneNetworkZoneV4VC = zoneNetworkZoneV4VC_Am;
            break;
        case Market::AppStore:
            zoneNetworkAppId = zoneNetworkAppId_ios;
            zoneNetworkZone = zoneNetworkZone_ios;
            zoneNetworkZoneV4VC = zoneNetworkZoneV4VC_ios;
            break;
    }
    // Without an app id the network is neither configured nor subscribed to. No fill event then
    // reaches _adReward or _adRegular, and the rotation passes over this network.
    if (zoneNetworkAppId.empty())
        return;
    // The regular zone is always listed and the reward zone only when it has a name: "a" and "b"
    // give two zones, "a" and an empty name give one.
    std::vector<std::string> zones{zoneNetworkZone};
    if (!zoneNetworkZoneV4VC.empty())
        zones.push_back(zoneNetworkZoneV4VC);
    Networks().ZoneNetwork().Configure(zoneNetworkAppId, zones);
    SubscribeZoneNetwork();
}

void AdsManager::SubscribeZoneNetwork() {
    platform::ZoneNetworkSdk& zone = Networks().ZoneNetwork();
    platform::Ref<AdsManager> self(this);
    zoneEvents_.configured =
        zone.onConfigurationCompleted.Add([self](const std::vector<std::string>& zones) {
            if (!self)
                return;
            self->GetScene().GetLog().Info("[ZoneNetwork] Initialized " +
                                           std::to_string(zones.size()));
            self->Networks().ZoneNetwork().RequestInterstitialAd(self->zoneNetworkZone);
            self->Networks().ZoneNetwork().RequestInterstitialAd(self->zoneNetworkZoneV4VC);
        });
    // Fills arrive for both zones through this one event and are sorted by zone id; an ad for an
    // unknown zone is dropped. The reward zone is compared first, so if both zones had the same id
    // the ad would count as the rewarded one.
    zoneEvents_.filled = zone.onRequestFilled.Add([self](const platform::ZoneAd& ad) {
        if (!self)
            return;
        if (ad.zoneId == self->zoneNetworkZoneV4VC)
            self->_adReward = ad;
        else if (ad.zoneId == self->zoneNetworkZone)
            self->_adRegular = ad;
    });
    // Expiry and closing share one handler, since after either the zone needs a new ad.
    auto refill = [self](const platform::ZoneAd& ad) {
        if (self)
            self->RequestInterstitialAd(ad);
    };
    zoneEvents_.expiring = zone.onExpiring.Add(refill);
    zoneEvents_.closed = zone.onClosed.Add(refill);
    // A report without success pays nothing and leaves rewardType as it was.
    zoneEvents_.granted =
        zone.onRewardGranted.Add([self](const std::string&, bool success, const std::string&, int) {
            if (self && success)
                self->Reward();
        });
    zoneSubscribed_ = true;
}

void AdsManager::UnsubscribeZoneNetwork() {
    if (!zoneSubscribed_)
        return;
    platform::ZoneNetworkSdk& zone = Networks().ZoneNetwork();
    zone.onConfigurationCompleted.Remove(zoneEvents_.configured);
    zone.onRequestFilled.Remove(zoneEvents_.filled);
    zone.onExpiring.Remove(zoneEvents_.expiring);
    zone.onClosed.Remove(zoneEvents_.closed);
    zone.onRewardGranted.Remove(zoneEvents_.granted);
    zoneSubscribed_ = false;
}

// Requests by the manager's own zone names, using the ad only to tell which zone it came from. An
// ad from neither zone asks for nothing.
void AdsManager::RequestInterstitialAd(const platform::ZoneAd& handle) {
    if (handle.zoneId == zoneNetworkZoneV4VC)
        Networks().ZoneNetwork().RequestInterstitialAd(zoneNetworkZoneV4VC);
    else if (handle.zoneId == zoneNetworkZone)
        Networks().ZoneNetwork().RequestInterstitialAd(zoneNetworkZone);
}

void AdsManager::SetupVideoNetwork() {
    if (VideoNetworkServesMarket())
        Networks().VideoNetwork().Initialize(false);
}

// Loads one ad of each kind ahead of time, because the show methods only play what is already
// there and never wait for a load.
void AdsManager::SetupCacheNetwork() {
    Networks().CacheNetwork().CacheRewardedVideo(DefaultLocation());
    Networks().CacheNetwork().CacheInterstitial(DefaultLocation());
}

// The market is tested first, so on Amazon the network is not asked at all. True means only that
// the video was started; whether it pays is decided in HandleShowResult.
bool AdsManager::ShowVideoNetworkReward() {
    platform::VideoNetworkSdk& video = Networks().VideoNetwork();
    if (!VideoNetworkServesMarket() || !video.IsReady(videoNetworkZoneV4VC))
        return false;
    platform::Ref<AdsManager> self(this);
    video.Show(videoNetworkZoneV4VC, [self](platform::AdResult result) {
        if (self)
            self->HandleShowResult(result);
    });
    // The turn passes on only after a start, so a network that had nothing ready does not move the
    // rotation.
    curAdsV4VCId = Ads::ZoneNetwork;
    return true;
}

void AdsManager::ShowZoneAd(platform::ZoneAd& ad) {
    // A zone ad plays once. Kept after its show, it would pass for a ready video until the refill
    // asked for on its close arrives, and a request in that gap would start nothing.
    platform::ZoneAd shown = std::move(ad);
    // Moving from an object does not promise to leave it empty, so the slot is cleared explicitly.
    // It is cleared before Show so that a fill arriving during that call is not wiped out
    // afterwards.
    ad = {};
    Networks().ZoneNetwork().Show(shown);
}

bool AdsManager::ShowZoneNetworkReward() {
    if (!_adReward)
        return false;
    ShowZoneAd(_adReward);
    curAdsV4VCId = Ads::CacheNetwork;
    return true;
}

bool AdsManager::ShowCacheNetworkReward() {
    platform::CacheNetworkSdk& cache = Networks().CacheNetwork();
    if (!cache.HasRewardedVideo(DefaultLocation()))
        return false;
    cache.ShowRewardedVideo(DefaultLocation());
    curAdsV4VCId = Ads::VideoNetwork;
    return true;
}

bool AdsManager::Show(Ads network) {
    switch (network) {
        case Ads::VideoNetwork:
            return ShowVideoNetworkReward();
        case Ads::ZoneNetwork:
            return ShowZoneNetworkReward();
        case Ads::CacheNetwork:
            return ShowCacheNetworkReward();
    }
    // Reached only by a value outside the enum, as each named network returns from the switch.
    return false;
}

// The reward type is stored before any network is tried, because a completion handler reads it and
// may run as soon as a video starts.
bool AdsManager::ShowAdsReward(int type) {
    rewardType = type;
    // The first choice, then the two after it in the cycle.
    auto first = static_cast<int>(curAdsV4VCId);
    // With CacheNetwork (2) first the order is 2, 0, 1. If the cache network has nothing and the
    // video network (0) plays, the next request starts at ZoneNetwork (1).
    for (int i = 0; i < 3; ++i) {
        if (Show(static_cast<Ads>((first + i) % 3)))
            return true;
    }
    GetScene().GetLog().Info("Fail");
    return false;
}

// The callback is stored before the request for the same reason as the type, and replaces an
// earlier one that has not been paid.
bool AdsManager::ShowAdsReward(std::function<void()> callback) {
    reward = std::move(callback);
    bool shown = ShowAdsReward(CallbackReward);
    // rewardType still says CallbackReward after a failure, but Reward() also tests the function,
    // so an emptied one pays nothing.
    if (!shown)
        reward = nullptr;
    return shown;
}

// Passes no result callback, so a plain video pays nothing and leaves the rotation alone.
void AdsManager::ShowVideoNetwork() {
    platform::VideoNetworkSdk& video = Networks().VideoNetwork();
    if (VideoNetworkServesMarket() && video.IsReady(videoNetworkDefaultZone))
        video.Show(videoNetworkDefaultZone);
}

void AdsManager::ShowZoneNetwork() {
    if (_adRegular)
        ShowZoneAd(_adRegular);
}

void AdsManager::ShowCacheNetwork() {
    platform::CacheNetworkSdk& cache = Networks().CacheNetwork();
    if (cache.HasInterstitial(DefaultLocation()))
        cache.ShowInterstitial(DefaultLocation());
}

// Numbers 0 to 2 show plain ads and 3 to 5 rewarded ones, each in the order video, zone, cache.
// The rewarded ones move the rotation on but set no reward type, so a finished video pays whatever
// rewardType holds at that moment. Other numbers do nothing.
void AdsManager::ShowAds(int num) {
    switch (num) {
        case 0:
            ShowVideoNetwork();
            break;
        case 1:
            ShowZoneNetwork();
            break;
        case 2:
            ShowCacheNetwork();
            break;
        case 3:
            ShowVideoNetworkReward();
            break;
        case 4:
            if (_adReward) {
                ShowZoneAd(_adReward);
                curAdsV4VCId = Ads::CacheNetwork;
            }
            break;
        case 5:
            ShowCacheNetworkReward();
            break;
        default:
            break;
    }
}

void AdsManager::Reward() {
    // Forgotten before paying, so that a payment which asks for the next video keeps it.
    int type = rewardType;
    // Once reset, a second completion report with no new request in between falls through to the
    // default case and pays nothing.
    rewardType = NoReward;
    switch (type) {
        case ColorUnlockReward:
            // Only a garage can unlock a colour or pay free coins, and only a match can pay its
            // reward again: in another scene the reward has nobody to pay it and is dropped.
            if (auto* garage = GetScene().FindObjectOfType<GarageRewardReceiver>())
                garage->OpenedRewardColor();
            break;
        case FreeCoinsReward:
            if (auto* garage = GetScene().FindObjectOfType<GarageRewardReceiver>())
                garage->FreeCoinsReward();
            break;
        case DoubleScoreReward:
            if (auto* match = GetScene().FindObjectOfType<MatchRewardReceiver>())
                match->DoubleScore();
            break;
        case CallbackReward:
            if (reward) {
                // The function runs from a local copy with the member already emptied. It may call
                // ShowAdsReward with a new callback, and that one must neither replace the
                // function being run nor be cleared after it.
                std::function<void()> paid = std::move(reward);
                reward = nullptr;
                paid();
            }
            break;
        default:
            break;
    }
}

// Only a video watched to its end pays; the other two results are just logged.
void AdsManager::HandleShowResult(platform::AdResult result) {
    platform::Log& log = GetScene().GetLog();
    switch (result) {
        case platform::AdResult::Failed:
            log.Error("The ad failed to be shown.");
            break;
        case platform::AdResult::Skipped:
            log.Info("The ad was skipped before reaching the end.");
            break;
        case platform::AdResult::Finished:
            log.Info("The ad was successfully shown.");
            Reward();
            break;
    }
}

// The three zone fields without a market suffix are left out because SetupZoneNetwork overwrites
// them from the market's own set.
void AdsManager::DescribeFields(platform::FieldList<AdsManager>& fields) {
    fields.Field("market", &AdsManager::market)
        .Field("zoneNetworkAppId_GP", &AdsManager::zoneNetworkAppId_GP)
        .Field("zoneNetworkZone_GP", &AdsManager::zoneNetworkZone_GP)
        .Field("zoneNetworkZoneV4VC_GP", &AdsManager::zoneNetworkZoneV4VC_GP)
        .Field("zoneNetworkAppId_Am", &AdsManager::zoneNetworkAppId_Am)
        .Field("zoneNetworkZone_Am", &AdsManager::zoneNetworkZone_Am)
        .Field("zoneNetworkZoneV4VC_Am", &AdsManager::zoneNetworkZoneV4VC_Am)
        .Field("zoneNetworkAppId_ios", &AdsManager::zoneNetworkAppId_ios)
        .Field("zoneNetworkZone_ios", &AdsManager::zoneNetworkZone_ios)
        .Field("zoneNetworkZoneV4VC_ios", &AdsManager::zoneNetworkZoneV4VC_ios)
        .Field("videoNetworkZoneV4VC", &AdsManager::videoNetworkZoneV4VC)
        .Field("videoNetworkDefaultZone", &AdsManager::videoNetworkDefaultZone);
}

void AdsManager::DescribeOperations(platform::OperationList<AdsManager>& operations) {
    // ShowAdsReward has three overloads, so the cast is needed to pick the one that takes an int.
    operations
        .Operation("ShowAdsReward",
                   static_cast<bool (AdsManager::*)(int)>(&AdsManager::ShowAdsReward))
        .Operation("ShowAds", &AdsManager::ShowAds)
        .Operation("ShowCrossPromo", &AdsManager::ShowCrossPromo);
}

}  // namespace crumple::ads
