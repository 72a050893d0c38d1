/*
 * Passes a network's requests on to the shared runtime, with the settings of the moment deciding
 * whether a video plays, fails or gets filled at all.
 */
#include "platform/ads/SimulatedAdNetwork.h"

namespace crumple::platform {

void SimulatedAdNetwork::PlayVideo(bool rewarded, std::function<void(AdResult)> ended) {
    // Testing Busy first keeps `ended` from being lost in a Play that returns false; FailVideo
    // reports it instead.
    if (settings_.result != AdResult::Failed && !runtime_.Busy()) {
        runtime_.Play({id_, rewarded, settings_.videoLength, settings_.result, std::move(ended)});
        return;
    }
    FailVideo(rewarded, std::move(ended));
}

void SimulatedAdNetwork::FailVideo(bool rewarded, std::function<void(AdResult)> ended) {
    runtime_.RecordFailure(id_, rewarded);
    if (ended)
        runtime_.Post([ended = std::move(ended)] { ended(AdResult::Failed); });
}

void SimulatedAdNetwork::Fill(std::function<void()> fill) {
    // `ready` is read at the request, so a fill already under way still arrives after it turns
    // false.
    if (settings_.ready)
        runtime_.After(settings_.fillDelay, std::move(fill));
}

}  // namespace crumple::platform
