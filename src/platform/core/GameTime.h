#pragma once

#include <cstdint>

namespace crumple::platform {

/// The game's clock. The frame loop advances it; everything else reads it. Scaled time is what
/// gameplay uses: a time scale of 0 freezes it, and no physics step runs.
class GameTime {
public:
    static constexpr float FixedStep = 0.02f;  ///< length of one physics step (s, scaled time)
    static constexpr float MaxFrameStep = 1.0f / 3.0f;  ///< longer frames are cut to this (s)

    float timeScale = 1.0f;

    /// Scaled length of the current frame, or of the physics step while one runs (s).
    float DeltaTime() const { return inFixedStep_ ? FixedStep : deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Scaled time since the run started (s).
    double Time() const { return time_; }
    /// Scaled time since the current scene was loaded (s).
    double TimeSinceSceneLoad() const { return time_ - sceneLoadTime_; }
    std::int64_t FrameCount() const { return frameCount_; }

    /// Starts a frame of `unscaledSeconds` wall time; returns how many physics steps it owes.
    int BeginFrame(float unscaledSeconds);
    /// Marks the start and the end of each physics step that BeginFrame announced.
    void BeginFixedStep();
    void EndFixedStep();
    void MarkSceneLoaded() { sceneLoadTime_ = time_; }

    /// Scaled time up to which physics has stepped (s): with Time(), it decides how many steps
    /// the next frames owe.
    double FixedTime() const { return fixedTime_; }
    /// Puts the clock where a recorded match found it, so that its frames step physics alike.
    void SetClock(double time, double fixedTime) {
        time_ = time;
        fixedTime_ = fixedTime;
    }

private:
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double time_ = 0;
    double fixedTime_ = 0;
    double sceneLoadTime_ = 0;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace crumple::platform
