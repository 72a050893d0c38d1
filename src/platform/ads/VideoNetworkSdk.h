#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/ads/SimulatedAdNetwork.h"

namespace crumple::platform {

/// The video network's SDK: initialised once, then every placement becomes ready by itself a
/// fill delay later, and again a fill delay after each of its videos.
class VideoNetworkSdk : public SimulatedAdNetwork {
public:
    explicit VideoNetworkSdk(AdRuntime& runtime)
        : SimulatedAdNetwork(AdNetworkId::VideoNetwork, runtime) {}

    /// Starts the SDK with the game id from its own settings; test mode changes nothing here.
    void Initialize(bool testMode);
    bool IsInitialized() const { return initialized_; }
    /// True means a show will play now.
    bool IsReady(const std::string& placementId) const;
    /// Shows the placement without telling how it ended.
    void Show(const std::string& placementId);
    /// Shows the placement; `resultCallback` hears exactly once how it ended, on the frame loop
    /// (failed at once when the placement was not ready).
    void Show(const std::string& placementId, std::function<void(AdResult)> resultCallback);

private:
    double ReadyAt(const std::string& placementId) const;

    bool initialized_ = false;
    double initializedAt_ = 0;
    std::map<std::string, double> nextReady_;  ///< per placement that has played
};

}  // namespace crumple::platform
