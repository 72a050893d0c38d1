#include "platform/core/GameTime.h"

#include <algorithm>

namespace crumple::platform {

int GameTime::BeginFrame(float unscaledSeconds) {
    unscaledDeltaTime_ = std::clamp(unscaledSeconds, 0.0f, MaxFrameStep);
    deltaTime_ = unscaledDeltaTime_ * std::max(timeScale, 0.0f);
    time_ += deltaTime_;
    ++frameCount_;
    // Physics runs on its own fixed grid of scaled time and catches up with the frame clock.
    int steps = 0;
    while (fixedTime_ + FixedStep <= time_ + 1e-9) {
        fixedTime_ += FixedStep;
        ++steps;
    }
    return steps;
}

void GameTime::BeginFixedStep() {
    inFixedStep_ = true;
}

void GameTime::EndFixedStep() {
    inFixedStep_ = false;
}

}  // namespace crumple::platform
