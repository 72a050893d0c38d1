/*
 * Works out a placement's readiness from the clock whenever asked, without a timer: counted from
 * the SDK's start until the placement has been shown, then from the end of its last show.
 */
#include "platform/ads/VideoNetworkSdk.h"

namespace crumple::platform {

void VideoNetworkSdk::Initialize(bool testMode) {
    // A second call must not move the start time, or placements that were ready would have to wait
    // again.
    if (initialized_)
        return;
    initialized_ = true;
    (void)testMode;
    initializedAt_ = Runtime().Now();
}

// Initialised at 2 with a delay of 1, an unplayed placement is ready at 3. If its video ends at 8,
// the stored time is 9, and later changes of the delay do not move it.
double VideoNetworkSdk::ReadyAt(const std::string& placementId) const {
    auto played = nextReady_.find(placementId);
    return played != nextReady_.end() ? played->second : initializedAt_ + Settings().fillDelay;
}

bool VideoNetworkSdk::IsReady(const std::string& placementId) const {
    return initialized_ && Settings().ready && !placementId.empty() && !Runtime().Busy() &&
           Runtime().Now() >= ReadyAt(placementId) - 1e-9;
}

void VideoNetworkSdk::Show(const std::string& placementId) {
    Show(placementId, nullptr);
}

void VideoNetworkSdk::Show(const std::string& placementId,
                           std::function<void(AdResult)> resultCallback) {
    if (!IsReady(placementId)) {
        FailVideo(static_cast<bool>(resultCallback), std::move(resultCallback));
        return;
    }
    // Not ready again until a fill delay after this video leaves the screen.
    nextReady_[placementId] = 1e300;
    bool rewarded = static_cast<bool>(resultCallback);
    PlayVideo(rewarded, [this, placementId, cb = std::move(resultCallback)](AdResult result) {
        // Stamped before the callback runs, so that a callback showing the placement again does
        // not have its own mark overwritten.
        nextReady_[placementId] = Runtime().Now() + Settings().fillDelay;
        if (cb)
            cb(result);
    });
}

}  // namespace crumple::platform
