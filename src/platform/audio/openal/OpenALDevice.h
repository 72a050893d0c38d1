#pragma once

#include <memory>

#include "platform/audio/AudioDevice.h"

namespace crumple::platform {

class Log;
class OpenALPlayer;

/// The sound card, through OpenAL Soft.
class OpenALDevice final : public AudioDevice {
public:
    /// The default sound card; the null device, after one warning in the log, when there is none.
    static std::unique_ptr<AudioDevice> Open(Log& log);
    ~OpenALDevice() override;

    std::string Name() const override { return "OpenAL Soft"; }
    void Submit(const AudioMix& mix, float unscaledSeconds) override;
    void Close() override;

private:
    struct Handle;
    explicit OpenALDevice(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> handle_;
};

}  // namespace crumple::platform
