#pragma once

#include <functional>

#include "platform/ads/AdRuntime.h"
#include "platform/ads/AdSettings.h"

namespace crumple::platform {

/// What the three simulated networks share: their settings (whether they have videos, how long
/// a fill takes, how long a video plays and how it ends) and the one screen they play on. Each
/// network's own class offers the calls of its SDK on top.
class SimulatedAdNetwork {
public:
    SimulatedAdNetwork(AdNetworkId id, AdRuntime& runtime) : id_(id), runtime_(runtime) {}
    virtual ~SimulatedAdNetwork() = default;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    AdNetworkId Id() const { return id_; }
    const AdNetworkSettings& Settings() const { return settings_; }
    /// Takes effect from the next request or show.
    void SetSettings(AdNetworkSettings settings) { settings_ = std::move(settings); }

protected:
    /// Shows one video; `ended` hears how it ended, on the frame loop. A network whose
    /// videos fail, or a screen that is busy, ends it as failed without showing anything.
    void PlayVideo(bool rewarded, std::function<void(AdResult)> ended);
    /// Ends a show that cannot play as failed, on the frame loop, without showing anything.
    void FailVideo(bool rewarded, std::function<void(AdResult)> ended);
    /// Runs `fill` once this network's fill delay has passed, if it has videos at all.
    void Fill(std::function<void()> fill);
    AdRuntime& Runtime() const { return runtime_; }

private:
    AdNetworkId id_;
    AdRuntime& runtime_;
    AdNetworkSettings settings_;
};

}  // namespace crumple::platform
