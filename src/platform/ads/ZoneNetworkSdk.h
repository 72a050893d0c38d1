#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/core/Event.h"

namespace crumple::platform {

/// An ad the zone network delivered for one zone; the SDK owns what it stands for. An empty
/// handle (id 0) stands for no ad.
struct ZoneAd {
    std::string zoneId;
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

/// The zone network's SDK: configured with an application id and its zones, it answers each
/// request for a zone with a filled ad a fill delay later; showing an ad closes it when the
/// video ends, after granting the reward for a rewarded zone. Every event comes on the frame loop.
class ZoneNetworkSdk : public SimulatedAdNetwork {
public:
    explicit ZoneNetworkSdk(AdRuntime& runtime)
        : SimulatedAdNetwork(AdNetworkId::ZoneNetwork, runtime) {}

    void Configure(const std::string& appId, const std::vector<std::string>& zoneIds);
    /// Asks for an ad for a configured zone; a network without videos never fills.
    void RequestInterstitialAd(const std::string& zoneId);
    /// Plays a filled ad once; an ad already shown or never filled ends as failed at once.
    void Show(const ZoneAd& ad);

    Event<void(const ZoneAd&)> onRequestFilled;
    /// zone id, success, reward name, amount
    Event<void(const std::string&, bool, const std::string&, int)> onRewardGranted;
    Event<void(const ZoneAd&)> onExpiring;
    Event<void(const ZoneAd&)> onClosed;
    Event<void(const std::vector<std::string>&)> onConfigurationCompleted;

private:
    bool IsRewardedZone(const std::string& zoneId) const;
    void Closed(const ZoneAd& ad, AdResult result);

    bool configured_ = false;
    std::vector<std::string> zones_;
    std::set<std::uint64_t> filled_;  ///< ads delivered and not shown yet
    std::uint64_t lastId_ = 0;
};

}  // namespace crumple::platform
