/*
 * Turns the game's mixes into a WAV file by pulling samples out of an OpenAL Soft loopback device.
 * Open sets up the device, the player and the writer in one Handle. Each Submit applies the mix,
 * works out how many frames the elapsed time is worth, and has Render feed the streams, render and
 * append in small chunks. A write failure drops the Handle and keeps its message until Close, so
 * later Submits do nothing.
 */
#include "platform/audio/openal/AudioRecorder.h"

#include <AL/alext.h>

#include <stdexcept>
#include <utility>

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
    std::unique_ptr<WavWriter> writer;

    // The player owns a context on this device, so it has to go before the device is closed.
    ~Handle() {
        player.reset();
        if (device)
            alcCloseDevice(device);
    }
};

AudioRecorder::AudioRecorder(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}

AudioRecorder::~AudioRecorder() = default;

std::unique_ptr<AudioRecorder> AudioRecorder::Open(std::filesystem::path file, std::string& error) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "OpenAL Soft offers no loopback device to record with";
        return nullptr;
    }
    // The loopback functions belong to an extension, so their addresses are looked up at run time
    // and may come back null.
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
    // Pairs of name and value ended by 0. They must agree with chunk_ and the WAV header: 16-bit
    // stereo at SampleRate.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 SampleRate,
                                 0};
    try {
        handle->player = std::make_unique<OpenALPlayer>(handle->device, attributes);
        handle->writer = std::make_unique<WavWriter>(std::move(file), SampleRate, Channels);
    } catch (const std::runtime_error& e) {
        error = e.what();
        return nullptr;
    }
    return std::unique_ptr<AudioRecorder>(new AudioRecorder(std::move(handle)));
}

void AudioRecorder::Submit(const AudioMix& mix, float unscaledSeconds) {
    if (!handle_)
        return;
    handle_->player->Apply(mix);
    // The fraction of a frame is carried over so that rounding does not make the sound drift from
    // the clock. At 144 updates a second each is worth 306.25 frames: most render 306, and about
    // every fourth renders 307.
    owedFrames_ += static_cast<double>(unscaledSeconds) * SampleRate;
    auto frames = static_cast<long long>(owedFrames_);
    owedFrames_ -= static_cast<double>(frames);
    try {
        Render(frames);
    } catch (const std::runtime_error& e) {
        // A full disk must not stop the game: the recording ends and Close reports it.
        failure_ = e.what();
        handle_.reset();
    }
}

// Streams are refilled before each chunk, so a long step cannot drain their queues. One second is
// 43 chunks of 1024 frames and a last one of 68.
void AudioRecorder::Render(long long frames) {
    while (frames > 0) {
        long long chunk = std::min(frames, RenderChunk);
        handle_->player->Feed();
        chunk_.resize(static_cast<std::size_t>(chunk * Channels));
        handle_->renderSamples(handle_->device, chunk_.data(), static_cast<ALCsizei>(chunk));
        handle_->writer->Append(chunk_.data(), chunk_.size());
        frames -= chunk;
    }
}

// Gives 0 once the recording has been closed or has failed, since the count lives in the writer.
long long AudioRecorder::FramesRendered() const {
    return handle_ ? handle_->writer->Frames() : 0;
}

void AudioRecorder::Close() {
    // Taking the message out clears it, so the failure is thrown once and a second Close returns
    // quietly.
    if (!failure_.empty())
        throw std::runtime_error(std::exchange(failure_, {}));
    if (!handle_)
        return;
    // Moved to a local so that the device and player are released even when Finish throws.
    auto handle = std::move(handle_);
    handle->writer->Finish();
}

}  // namespace crumple::platform
