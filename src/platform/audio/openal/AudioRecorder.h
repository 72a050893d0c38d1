#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace crumple::platform {

class OpenALPlayer;

/// Renders the real mix through OpenAL Soft's loopback device, in step with the game's wall
/// clock rather than a sound card's, and writes it as a 16-bit stereo WAV file when closed. It
/// lets a headless run be heard afterwards: `--audio-out FILE`.
class AudioRecorder final : public AudioDevice {
public:
    static constexpr int SampleRate = 44100;
    static constexpr int Channels = 2;

    /// A recorder that will write `file`; null with the reason in `error` when OpenAL Soft's
    /// loopback device cannot be opened.
    static std::unique_ptr<AudioRecorder> Open(std::filesystem::path file, std::string& error);
    ~AudioRecorder() override;

    std::string Name() const override { return "recorder"; }
    void Submit(const AudioMix& mix, float unscaledSeconds) override;
    /// Writes the file; throws std::runtime_error naming it when that fails.
    void Close() override;

    long long FramesRendered() const { return static_cast<long long>(samples_.size() / Channels); }

private:
    struct Handle;
    AudioRecorder(std::filesystem::path file, std::unique_ptr<Handle> handle);
    void Render(long long frames);

    std::filesystem::path file_;
    std::unique_ptr<Handle> handle_;
    std::vector<std::int16_t> samples_;
    double owedFrames_ = 0;
};

}  // namespace crumple::platform
