/*
 * Passes settings to the three simulated networks and drives their shared clock and video overlay.
 * The runtime is updated first, so the overlay shows the state after this frame's events.
 */
#include "platform/ads/AdNetworks.h"

#include "platform/ads/AdVideoOverlay.h"
#include "platform/scene/Scene.h"

namespace crumple::platform {

void AdNetworks::SetSettings(const AdSettings& settings) {
    video_.SetSettings(settings.Of(AdNetworkId::VideoNetwork));
    zone_.SetSettings(settings.Of(AdNetworkId::ZoneNetwork));
    cache_.SetSettings(settings.Of(AdNetworkId::CacheNetwork));
}

void AdNetworks::Update(Scene& scene, double unscaledSeconds) {
    runtime_.Update(unscaledSeconds);
    KeepOverlay(scene);
}

void AdNetworks::KeepOverlay(Scene& scene) {
    const AdVideo* playing = runtime_.Playing();
    SceneObject* shown = overlay_.Get();
    // The start count tells videos apart: if one ends and another starts within a single update,
    // the old overlay must still go.
    if (!playing || overlayVideo_ != runtime_.VideosStarted()) {
        if (shown)
            shown->GetScene().DestroyImmediate(*shown);
        overlay_.Reset();
        shown = nullptr;
        if (!playing)
            return;
    }
    // Also rebuilds the overlay when a scene change destroyed it in mid-video.
    if (!shown) {
        shown = &AdVideoOverlay::Create(scene, *playing);
        overlay_ = shown;
        overlayVideo_ = runtime_.VideosStarted();
    }
    if (auto* overlay = shown->GetComponent<AdVideoOverlay>())
        overlay->Refresh(runtime_);
}

}  // namespace crumple::platform
