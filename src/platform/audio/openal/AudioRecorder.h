#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace crumple::platform {

class OpenALPlayer;

/// Renders the real mix through OpenAL Soft's loopback device into memory, in step with the
/// game's wall clock rather than a sound card's, and writes it to a 16-bit stereo WAV file as it
/// goes; the file is complete once the recorder is closed. It lets a headless run be heard
/// afterwards: `--audio-out FILE`.
class AudioRecorder final : public AudioDevice {
public:
    static constexpr int SampleRate = 44100;
    static constexpr int Channels = 2;

    /// A recorder writing `file`; null with the reason in `error` when OpenAL Soft's loopback
    /// device cannot be opened or the file cannot be created.
    static std::unique_ptr<AudioRecorder> Open(std::filesystem::path file, std::string& error);
    ~AudioRecorder() override;

    std::string Name() const override { return "recorder"; }
    void Submit(const AudioMix& mix, float unscaledSeconds) override;
    /// Completes the file; throws std::runtime_error naming it when that fails.
    void Close() override;

    long long FramesRendered() const;

private:
    struct Handle;
    explicit AudioRecorder(std::unique_ptr<Handle> handle);
    void Render(long long frames);

    std::unique_ptr<Handle> handle_;
    std::vector<std::int16_t> chunk_;
    double owedFrames_ = 0;
    std::string failure_;  ///< why the recording stopped early
};

}  // namespace crumple::platform
