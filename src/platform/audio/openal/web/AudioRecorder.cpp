#include "platform/audio/openal/AudioRecorder.h"

namespace crumple::platform {

// The browser's OpenAL plays through WebAudio and has no loopback device to render into memory.
struct AudioRecorder::Handle {};

std::unique_ptr<AudioRecorder> AudioRecorder::Open(std::filesystem::path file, std::string& error) {
    error = "cannot record the sound into " + file.string() +
            ": the browser's OpenAL has no loopback device";
    return nullptr;
}

AudioRecorder::AudioRecorder(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}

AudioRecorder::~AudioRecorder() = default;

void AudioRecorder::Submit(const AudioMix&, float) {}

void AudioRecorder::Close() {}

long long AudioRecorder::FramesRendered() const {
    return static_cast<long long>(owedFrames_);  // none: nothing is ever rendered here
}

void AudioRecorder::Render(long long) {}

}  // namespace crumple::platform
