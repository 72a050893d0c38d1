#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/MixBus.h"

namespace crumple::platform {

class Log;

/// The game's one audio output, kept across scenes: the device in use and the mixer's volumes.
/// It starts on the null device, which only lets playback advance.
class AudioOutput {
public:
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    AudioMixer mixer;
    MixBus bus;

    AudioDevice& Device() { return *device_; }
    /// Closes the device in use (a recorder writes its file, an error is logged) and takes the
    /// new one; null returns to the null device.
    void SetDevice(std::unique_ptr<AudioDevice> device, Log& log);
    /// Plays through the sound card; stays silent, after one warning, when there is none.
    void OpenSoundCard(Log& log);
    /// Records the mix into `file` from now until the output is closed; false, with one error
    /// logged, when it cannot (the output then stays as it was).
    bool RecordTo(const std::filesystem::path& file, Log& log);
    /// Closes the device in use and returns to the null device, logging a failure.
    void Close(Log& log) { SetDevice(nullptr, log); }
    /// A voice id never used before in this run.
    std::uint64_t NewVoiceId() { return ++lastVoiceId_; }

private:
    std::unique_ptr<AudioDevice> device_;
    std::uint64_t lastVoiceId_ = 0;
};

}  // namespace crumple::platform
