/*
 * Keeps a set of cached locations for each kind of video: a request adds the location after the
 * fill delay, and a show takes it out again before playing.
 */
#include "platform/ads/CacheNetworkSdk.h"

namespace crumple::platform {

void CacheNetworkSdk::Cache(std::set<std::string>& cache, const std::string& location) {
    // The set is captured by reference and filled later, so this object has to outlive its pending
    // fills. Caching a location twice still leaves one entry, good for one show.
    Fill([&cache, location] { cache.insert(location); });
}

bool CacheNetworkSdk::Has(const std::set<std::string>& cache, const std::string& location) const {
    return cache.contains(location) && !Runtime().Busy();
}

void CacheNetworkSdk::CacheRewardedVideo(const std::string& location) {
    Cache(rewarded_, location);
}

void CacheNetworkSdk::CacheInterstitial(const std::string& location) {
    Cache(interstitial_, location);
}

bool CacheNetworkSdk::HasRewardedVideo(const std::string& location) const {
    return Has(rewarded_, location);
}

bool CacheNetworkSdk::HasInterstitial(const std::string& location) const {
    return Has(interstitial_, location);
}

void CacheNetworkSdk::ShowRewardedVideo(const std::string& location) {
    // A show without a cached video does nothing, as the SDK's does.
    if (rewarded_.erase(location) == 0)
        return;
    // The entry is already gone here, so a show that fails uses it up too and reports just the
    // dismissal. A finished video reports its completion first, then the dismissal.
    PlayVideo(true, [this, location](AdResult result) {
        if (result == AdResult::Finished)
            didCompleteRewardedVideo(location, 1);
        didDismissRewardedVideo(location);
    });
}

void CacheNetworkSdk::ShowInterstitial(const std::string& location) {
    if (interstitial_.erase(location) == 0)
        return;
    PlayVideo(false, [this, location](AdResult) { didDismissInterstitial(location); });
}

}  // namespace crumple::platform
