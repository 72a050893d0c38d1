#pragma once

#include "platform/audio/AudioDevice.h"

namespace crumple::platform {

/// Plays nothing. Sources still advance by the game's clock, so headless runs see the same
/// playing and finished states; the last mix is kept for tests to read.
class NullAudioDevice final : public AudioDevice {
public:
    std::string Name() const override { return "null"; }
    void Submit(const AudioMix& mix, float) override { lastMix_ = mix; }

    const AudioMix& LastMix() const { return lastMix_; }

private:
    AudioMix lastMix_;
};

}  // namespace crumple::platform
