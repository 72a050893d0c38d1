#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/app/App.h"
#include "platform/app/replay/ReplayFile.h"

namespace crumple::platform {

class Scene;

/// What the game tells a recorder.
struct RecorderHooks {
    /// Whether a freshly loaded scene is a match worth keeping.
    std::function<bool(Scene&)> records;
    /// Adds the game's facts to a new recording's header (the saved car, paint and coins).
    std::function<void(Scene&, ReplayHeader&)> describe;
    /// A recording ended: its scene was left, or Finish was called.
    std::function<void(const Replay&)> finished;
};

/// Keeps the replay of every recorded scene the app plays: the player's controls (whichever
/// device gave them), the frame times, the clock's scale and the nitro and weapon keys. Create
/// it after the scene setups that give the player's car its device.
class ReplayRecorder final : public FrameObserver {
public:
    /// `base` gives the version, data fingerprint and seed of every recording.
    ReplayRecorder(App& app, ReplayHeader base, RecorderHooks hooks);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    void BeforeFrame(float seconds) override;
    void AfterFrame() override;

    /// The match recorded so far, or nothing outside a recorded scene.
    std::optional<Replay> Current() const;
    /// Ends the recording under way, as leaving its scene would (the game is closing).
    void Finish();
    /// Notes something done to the match before the next frame, which the replay does again
    /// then (a ReplayEvent's text).
    void Note(std::string what);

    /// Fingerprint of the cars as a replay checks it: their poses and speeds.
    static std::uint32_t CarsHash(Scene& scene);

private:
    struct Taps;
    class RecordingDevice;

    void Start(Scene& scene);

    App& app_;
    ReplayHeader base_;
    RecorderHooks hooks_;
    std::shared_ptr<Taps> taps_;
    std::optional<Replay> recording_;
    std::uint64_t watchedStream_ = ~std::uint64_t{0};
    bool inFrame_ = false;
    long long lastCheckSecond_ = 0;
};

}  // namespace crumple::platform
