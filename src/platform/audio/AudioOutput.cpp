/*
 * Keeps a device in place from construction on, so a mix can be submitted without a null check.
 * Sound card and recorder both come in through SetDevice, which closes the old device before the
 * new one replaces it.
 */
#include "platform/audio/AudioOutput.h"

#include <stdexcept>

#include "platform/audio/null/NullAudioDevice.h"
#include "platform/audio/openal/AudioRecorder.h"
#include "platform/audio/openal/OpenALDevice.h"
#include "platform/core/Log.h"

namespace crumple::platform {

AudioOutput::AudioOutput() : device_(std::make_unique<NullAudioDevice>()) {}

AudioOutput::~AudioOutput() {
    try {
        device_->Close();
    } catch (const std::runtime_error&) {
        // Nobody is left to tell; callers that care close the output themselves first.
    }
}

void AudioOutput::SetDevice(std::unique_ptr<AudioDevice> device, Log& log) {
    try {
        device_->Close();
    } catch (const std::runtime_error& e) {
        log.Error(std::string("audio: ") + e.what());
    }
    // Reached even when closing threw, so the old device is dropped either way.
    device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

void AudioOutput::OpenSoundCard(Log& log) {
    SetDevice(OpenALDevice::Open(log), log);
}

bool AudioOutput::RecordTo(const std::filesystem::path& file, Log& log) {
    std::string error;
    // Opened before the swap, because SetDevice would already have closed the current device.
    auto recorder = AudioRecorder::Open(file, error);
    if (!recorder) {
        log.Error("audio: cannot record to " + file.string() + ": " + error);
        return false;
    }
    SetDevice(std::move(recorder), log);
    return true;
}

}  // namespace crumple::platform
