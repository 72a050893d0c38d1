#include "platform/audio/openal/AudioRecorder.h"

#include <AL/alext.h>

#include <stdexcept>

#include "platform/audio/WavFile.h"
#include "platform/audio/openal/OpenALPlayer.h"

namespace crumple::platform {

namespace {

constexpr long long RenderChunk = 1024;  ///< frames rendered between stream refills

}  // namespace

struct AudioRecorder::Handle {
    ALCdevice* device = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    std::unique_ptr<OpenALPlayer> player;

    ~Handle() {
        player.reset();
        if (device)
            alcCloseDevice(device);
    }
};

AudioRecorder::AudioRecorder(std::filesystem::path file, std::unique_ptr<Handle> handle)
    : file_(std::move(file)), handle_(std::move(handle)) {}

AudioRecorder::~AudioRecorder() = default;

std::unique_ptr<AudioRecorder> AudioRecorder::Open(std::filesystem::path file, std::string& error) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "OpenAL Soft offers no loopback device to record with";
        return nullptr;
    }
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto handle = std::make_unique<Handle>();
    handle->renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    handle->device = openLoopback ? openLoopback(nullptr) : nullptr;
    if (!handle->device || !handle->renderSamples) {
        error = "OpenAL Soft's loopback device could not be opened";
        return nullptr;
    }
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 SampleRate,
                                 0};
    try {
        handle->player = std::make_unique<OpenALPlayer>(handle->device, attributes);
    } catch (const std::runtime_error& e) {
        error = e.what();
        return nullptr;
    }
    return std::unique_ptr<AudioRecorder>(new AudioRecorder(std::move(file), std::move(handle)));
}

void AudioRecorder::Submit(const AudioMix& mix, float unscaledSeconds) {
    if (!handle_)
        return;
    handle_->player->Apply(mix);
    owedFrames_ += static_cast<double>(unscaledSeconds) * SampleRate;
    auto frames = static_cast<long long>(owedFrames_);
    owedFrames_ -= static_cast<double>(frames);
    Render(frames);
}

void AudioRecorder::Render(long long frames) {
    while (frames > 0) {
        long long chunk = std::min(frames, RenderChunk);
        handle_->player->Feed();
        std::size_t at = samples_.size();
        samples_.resize(at + static_cast<std::size_t>(chunk * Channels));
        handle_->renderSamples(handle_->device, samples_.data() + at, static_cast<ALCsizei>(chunk));
        frames -= chunk;
    }
}

void AudioRecorder::Close() {
    if (!handle_)
        return;
    handle_.reset();
    WriteWav(file_, SampleRate, Channels, samples_);
}

}  // namespace crumple::platform
