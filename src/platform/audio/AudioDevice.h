#pragma once

#include <string>

#include "platform/audio/AudioMix.h"

namespace crumple::platform {

/// Where the mix goes: a sound card, a recording, or nowhere. The game's clock drives playback;
/// a device only makes it heard.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// For messages: "null", "OpenAL Soft", "recorder".
    virtual std::string Name() const = 0;
    /// Once per frame: what should sound now, after a frame of `unscaledSeconds` wall time.
    virtual void Submit(const AudioMix& mix, float unscaledSeconds) = 0;
    /// Ends the output; a recorder writes its file here. Throws std::runtime_error naming the
    /// file when that fails. Called once; the device is silent afterwards.
    virtual void Close() {}
};

}  // namespace crumple::platform
