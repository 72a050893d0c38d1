#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/replay/ReplayFile.h"

namespace crumple::platform {

class App;
class Scene;

/// Plays a recorded match again in an app of its own: the same scene, stream and clock, then
/// the recorded frames one by one. Seeking back plays again from the start, which is exact.
/// Create it before the app's first scene, as it gives every scene the recorded hands.
class ReplayPlayback {
public:
    /// The app must have the replay's saved values already (RestoreSaved).
    ReplayPlayback(App& app, Replay replay);
    ~ReplayPlayback();
    ReplayPlayback(const ReplayPlayback&) = delete;
    ReplayPlayback& operator=(const ReplayPlayback&) = delete;

    /// Loads the recorded scene as it was when the match began; throws DataError.
    void Restart();
    /// Plays the next frame; false when there is none or the match left its recording (see
    /// OutOfStep).
    bool StepFrame();
    /// Plays frames until one has stepped physics; false as StepFrame.
    bool StepPhysics();
    /// Plays (or plays again from the start) up to frame `frame`.
    void SeekFrame(std::size_t frame);
    /// The first frame that starts at or after `seconds` of match time.
    std::size_t FrameAt(double seconds) const;

    std::size_t NextFrame() const { return next_; }
    std::size_t FrameCount() const { return replay_.tape.frames.size(); }
    /// Match time (scaled, s) at the start of frame `frame`; FrameCount gives the length.
    double TimeAt(std::size_t frame) const { return times_.at(frame); }
    bool Ended() const { return next_ >= FrameCount(); }
    /// Why the replay stopped short of its end: the cars were not where the recording had them
    /// at a check; empty while it plays true.
    const std::string& OutOfStep() const { return outOfStep_; }
    const Replay& GetReplay() const { return replay_; }

    /// Does again what a tool did to the match (an event that is not a button's); answers
    /// what went wrong, or "".
    std::function<std::string(Scene&, const std::string&)> gameEvent;

private:
    struct Hands;

    /// The events recorded before frame `next_`; false when one cannot be done.
    bool ApplyEvents();

    App& app_;
    Replay replay_;
    std::shared_ptr<Hands> hands_;
    std::vector<double> times_;
    std::size_t next_ = 0;
    std::size_t nextCheck_ = 0;
    std::size_t nextEvent_ = 0;
    std::string outOfStep_;
};

}  // namespace crumple::platform
