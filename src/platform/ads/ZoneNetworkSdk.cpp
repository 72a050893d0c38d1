/*
 * Simulates the zone network: a configured zone's request yields a numbered ad after the fill
 * delay, and showing it spends that number and reports through the events.
 */
#include "platform/ads/ZoneNetworkSdk.h"

#include <algorithm>

namespace crumple::platform {

void ZoneNetworkSdk::Configure(const std::string& appId, const std::vector<std::string>& zoneIds) {
    if (appId.empty())
        return;
    zones_ = zoneIds;
    // Requests are ignored until the frame loop delivers this, so callers should wait for
    // onConfigurationCompleted.
    Runtime().Post([this, zoneIds] {
        configured_ = true;
        onConfigurationCompleted(zoneIds);
    });
}

void ZoneNetworkSdk::RequestInterstitialAd(const std::string& zoneId) {
    if (!configured_ || std::find(zones_.begin(), zones_.end(), zoneId) == zones_.end())
        return;
    Fill([this, zoneId] {
        ZoneAd ad{zoneId, ++lastId_};
        filled_.insert(ad.id);
        Runtime().Post([this, ad] { onRequestFilled(ad); });
    });
}

bool ZoneNetworkSdk::IsRewardedZone(const std::string& zoneId) const {
    const auto& rewarded = Settings().rewardedZones;
    return !rewarded || std::find(rewarded->begin(), rewarded->end(), zoneId) != rewarded->end();
}

void ZoneNetworkSdk::Show(const ZoneAd& ad) {
    // Erasing both checks and spends the ad, so a second show of the same id fails.
    if (filled_.erase(ad.id) == 0) {
        FailVideo(IsRewardedZone(ad.zoneId), [this, ad](AdResult result) { Closed(ad, result); });
        return;
    }
    PlayVideo(IsRewardedZone(ad.zoneId), [this, ad](AdResult result) { Closed(ad, result); });
}

void ZoneNetworkSdk::Closed(const ZoneAd& ad, AdResult result) {
    // The reward event precedes onClosed and also fires for skipped or failed videos, with success
    // false.
    if (IsRewardedZone(ad.zoneId))
        onRewardGranted(ad.zoneId, result == AdResult::Finished, "coins", 1);
    onClosed(ad);
}

}  // namespace crumple::platform
