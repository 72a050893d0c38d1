#pragma once

#include <set>
#include <string>

#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/core/Event.h"

namespace crumple::platform {

/// The cache network's SDK: a rewarded video or an interstitial is cached per location in the
/// background (a fill delay) and used up by its show; it reports a completed rewarded video and
/// each dismissal on the frame loop.
class CacheNetworkSdk : public SimulatedAdNetwork {
public:
    static constexpr const char* DefaultLocation = "Default";

    explicit CacheNetworkSdk(AdRuntime& runtime)
        : SimulatedAdNetwork(AdNetworkId::CacheNetwork, runtime) {}

    void CacheRewardedVideo(const std::string& location);
    void CacheInterstitial(const std::string& location);
    /// True means a show will play now.
    bool HasRewardedVideo(const std::string& location) const;
    bool HasInterstitial(const std::string& location) const;
    void ShowRewardedVideo(const std::string& location);
    void ShowInterstitial(const std::string& location);

    /// location, reward amount
    Event<void(const std::string&, int)> didCompleteRewardedVideo;
    Event<void(const std::string&)> didDismissInterstitial;
    Event<void(const std::string&)> didDismissRewardedVideo;

private:
    void Cache(std::set<std::string>& cache, const std::string& location);
    bool Has(const std::set<std::string>& cache, const std::string& location) const;

    std::set<std::string> rewarded_;
    std::set<std::string> interstitial_;
};

}  // namespace crumple::platform
