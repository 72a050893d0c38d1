#pragma once

#include "platform/ads/AdRuntime.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/CacheNetworkSdk.h"
#include "platform/ads/VideoNetworkSdk.h"
#include "platform/ads/ZoneNetworkSdk.h"
#include "platform/scene/Ref.h"

namespace crumple::platform {

class Scene;
class SceneObject;

/// The three simulated rewarded-video networks of the run, kept across scenes. No network is
/// contacted: what each one does comes from its settings.
class AdNetworks {
public:
    AdNetworks() = default;
    AdNetworks(const AdNetworks&) = delete;
    AdNetworks& operator=(const AdNetworks&) = delete;

    void SetSettings(const AdSettings& settings);

    VideoNetworkSdk& VideoNetwork() { return video_; }
    ZoneNetworkSdk& ZoneNetwork() { return zone_; }
    CacheNetworkSdk& CacheNetwork() { return cache_; }
    AdRuntime& Runtime() { return runtime_; }
    const AdRuntime& Runtime() const { return runtime_; }

    /// Once per frame, before the scene's own frame: advances the networks' real-time clock by
    /// `unscaledSeconds` (so a paused game still sees its video end), delivers their events and
    /// keeps the overlay of the playing video in `scene`.
    void Update(Scene& scene, double unscaledSeconds);

private:
    void KeepOverlay(Scene& scene);

    AdRuntime runtime_;
    VideoNetworkSdk video_{runtime_};
    ZoneNetworkSdk zone_{runtime_};
    CacheNetworkSdk cache_{runtime_};
    Ref<SceneObject> overlay_;
    std::uint64_t overlayVideo_ = 0;  ///< the video the overlay was built for
};

}  // namespace crumple::platform
