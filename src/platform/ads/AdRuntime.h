#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/ads/AdSettings.h"

namespace crumple::platform {

/// One video on the screen, as a network asked for it.
struct AdVideo {
    AdNetworkId network = AdNetworkId::VideoNetwork;
    bool rewarded = false;
    double length = 0;  ///< s of real time
    /// How it ends when nobody closes it: a skipped one is left by its viewer halfway.
    AdResult result = AdResult::Finished;
    /// Told how it ended, on the frame loop.
    std::function<void(AdResult)> ended;
};

/// How the last video that left the screen ended.
struct AdVideoRecord {
    AdNetworkId network = AdNetworkId::VideoNetwork;
    bool rewarded = false;
    AdResult result = AdResult::Finished;
};

/// The clock, the timers, the event queue and the one screen the simulated networks share.
/// Everything the networks report goes through the queue, which the frame loop empties: a
/// network never calls back from inside the call that asked it for something.
class AdRuntime {
public:
    /// s of real time since the run started; a paused game does not stop it.
    double Now() const { return now_; }

    /// Runs `event` when the frame loop next delivers.
    void Post(std::function<void()> event) { queue_.push_back(std::move(event)); }
    /// Runs `work` once `seconds` of real time have passed (in a later frame).
    void After(double seconds, std::function<void()> work);

    bool Busy() const { return playing_.has_value(); }
    /// Counts the videos put on the screen, so that a view can tell one from the next.
    std::uint64_t VideosStarted() const { return videosStarted_; }
    /// Counts every show asked of a network, played or failed.
    std::uint64_t ShowsAsked() const { return showsAsked_; }
    /// A network could not play a video it was asked to show: recorded as the last video.
    void RecordFailure(AdNetworkId network, bool rewarded);
    /// Puts a video on the screen; false (and nothing changes) when one is playing already.
    bool Play(AdVideo video);
    /// The viewer closes the video on the screen: it ends as skipped unless it had finished.
    void Close();

    /// The video on the screen, if any.
    const AdVideo* Playing() const { return playing_ ? &playing_->video : nullptr; }
    /// s of the playing video still to go before its reward (or its end).
    double Remaining() const;
    /// Fraction of the playing video seen, 0 to 1.
    double Progress() const;
    const std::optional<AdVideoRecord>& LastVideo() const { return last_; }

    /// Advances real time by `seconds`: ends the video that is due, runs the timers that are
    /// due, then delivers what was posted before this call began and by those.
    void Update(double seconds);

private:
    struct Timer {
        double at;
        std::function<void()> work;
    };
    struct Screen {
        AdVideo video;
        double startedAt;
        bool closed = false;
    };
    double EndsAt(const Screen& s) const;
    void EndVideo(AdResult result);

    double now_ = 0;
    std::vector<std::function<void()>> queue_;
    std::vector<Timer> timers_;
    std::optional<Screen> playing_;
    std::optional<AdVideoRecord> last_;
    std::uint64_t videosStarted_ = 0;
    std::uint64_t showsAsked_ = 0;
};

}  // namespace crumple::platform
