/*
 * Keeps the clock, the timers, the event queue and the one video that can be on screen. Update
 * advances the clock, ends the video if due, runs ripe timers and then delivers queued events, so
 * callbacks run with the state already settled.
 */
#include "platform/ads/AdRuntime.h"

#include <algorithm>

namespace crumple::platform {

void AdRuntime::After(double seconds, std::function<void()> work) {
    timers_.push_back({now_ + std::max(0.0, seconds), std::move(work)});
}

bool AdRuntime::Play(AdVideo video) {
    // A refused video is dropped: it is not counted and its `ended` callback never runs.
    if (playing_)
        return false;
    playing_ = Screen{std::move(video), now_};
    ++videosStarted_;
    ++showsAsked_;
    return true;
}

void AdRuntime::RecordFailure(AdNetworkId network, bool rewarded) {
    last_ = AdVideoRecord{network, rewarded, AdResult::Failed};
    ++showsAsked_;
}

void AdRuntime::Close() {
    // Only marks the video; the next Update ends it.
    if (playing_)
        playing_->closed = true;
}

double AdRuntime::EndsAt(const Screen& s) const {
    // A video set to be skipped stops halfway: one of 30 s ends after 15 s.
    double length = s.video.result == AdResult::Skipped ? s.video.length / 2 : s.video.length;
    return s.startedAt + length;
}

double AdRuntime::Remaining() const {
    return playing_ ? std::max(0.0, playing_->startedAt + playing_->video.length - now_) : 0;
}

double AdRuntime::Progress() const {
    if (!playing_)
        return 0;
    if (playing_->video.length <= 0)
        return 1;
    return std::clamp((now_ - playing_->startedAt) / playing_->video.length, 0.0, 1.0);
}

void AdRuntime::EndVideo(AdResult result) {
    AdVideo video = std::move(playing_->video);
    // Cleared before `ended` is delivered, so that callback can start another video.
    playing_.reset();
    last_ = AdVideoRecord{video.network, video.rewarded, result};
    if (video.ended)
        Post([ended = std::move(video.ended), result] { ended(result); });
}

void AdRuntime::Update(double seconds) {
    std::vector<std::function<void()>> due = std::move(queue_);
    queue_.clear();
    now_ += std::max(0.0, seconds);
    if (playing_) {
        const Screen& s = *playing_;
        // The small tolerance absorbs rounding from summed frame times.
        bool over = now_ >= EndsAt(s) - 1e-9;
        if (s.closed) {
            // Closing at the very end still counts as watched to the end.
            EndVideo(now_ >= s.startedAt + s.video.length - 1e-9 ? AdResult::Finished
                                                                 : AdResult::Skipped);
        } else if (over) {
            EndVideo(s.video.result);
        }
    }
    // Ripe timers are moved out first, because their work may call After and change `timers_`.
    // They run in the order added, not by due time.
    std::vector<Timer> ready;
    std::erase_if(timers_, [&](Timer& t) {
        if (t.at > now_ + 1e-9)
            return false;
        ready.push_back(std::move(t));
        return true;
    });
    for (Timer& t : ready)
        t.work();
    // What the timers and the ended video posted goes out now too; what the deliveries post
    // waits for the next frame.
    due.insert(due.end(), std::make_move_iterator(queue_.begin()),
               std::make_move_iterator(queue_.end()));
    queue_.clear();
    for (auto& event : due)
        event();
}

}  // namespace crumple::platform
