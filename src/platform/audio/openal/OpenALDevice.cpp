/*
 * Sends each mix to the default sound card through an OpenALPlayer. Open returns a NullAudioDevice
 * instead when the card or its context cannot be had, so callers get a working device either way.
 */
#include "platform/audio/openal/OpenALDevice.h"

#include <stdexcept>

#include "platform/audio/null/NullAudioDevice.h"
#include "platform/audio/openal/OpenALPlayer.h"
#include "platform/core/Log.h"

namespace crumple::platform {

struct OpenALDevice::Handle {
    ALCdevice* device = nullptr;
    std::unique_ptr<OpenALPlayer> player;

    // The player's context lives on the device and must be destroyed before it.
    ~Handle() {
        player.reset();
        if (device)
            alcCloseDevice(device);
    }
};

OpenALDevice::OpenALDevice(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}

OpenALDevice::~OpenALDevice() = default;

std::unique_ptr<AudioDevice> OpenALDevice::Open(Log& log) {
    auto handle = std::make_unique<Handle>();
    handle->device = alcOpenDevice(nullptr);
    if (!handle->device) {
        log.Warning("audio: no sound device could be opened; the game plays without sound");
        return std::make_unique<NullAudioDevice>();
    }
    try {
        // If this throws, the local handle still closes the device on return.
        handle->player = std::make_unique<OpenALPlayer>(handle->device);
    } catch (const std::runtime_error& e) {
        log.Warning(std::string("audio: ") + e.what() + "; the game plays without sound");
        return std::make_unique<NullAudioDevice>();
    }
    return std::unique_ptr<AudioDevice>(new OpenALDevice(std::move(handle)));
}

// Apply comes first so that Feed sees only the voices still wanted, including new ones.
void OpenALDevice::Submit(const AudioMix& mix, float) {
    if (!handle_)
        return;
    handle_->player->Apply(mix);
    handle_->player->Feed();
}

// Releases the context and the card at once; later Submits return early.
void OpenALDevice::Close() {
    handle_.reset();
}

}  // namespace crumple::platform
