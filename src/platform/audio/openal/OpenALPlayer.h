#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioMix.h"

namespace crumple::platform {

/// Plays a frame's mix on an OpenAL context: one AL source per voice, each clip file decoded once
/// into a buffer kept while it is in use, long clips streamed through a short queue of buffers.
/// Shared by the sound card and the loopback recorder.
class OpenALPlayer {
public:
    /// Makes a context on `device` current; throws std::runtime_error when it cannot.
    explicit OpenALPlayer(ALCdevice* device, const ALCint* attributes = nullptr);
    ~OpenALPlayer();
    OpenALPlayer(const OpenALPlayer&) = delete;
    OpenALPlayer& operator=(const OpenALPlayer&) = delete;

    /// Starts, updates and stops sources so that they match the mix.
    void Apply(const AudioMix& mix);
    /// Refills the queues of streamed voices; call it at least every StreamedSeconds.
    void Feed();

    static constexpr int StreamBuffers = 4;
    static constexpr int StreamFrames = 8192;  ///< per queued buffer

private:
    struct Voice {
        ALuint source = 0;
        int start = 0;
        std::shared_ptr<const AudioClip> clip;
        std::unique_ptr<AudioDecoder> stream;  ///< for streamed clips
        std::array<ALuint, StreamBuffers> queue{};
        bool loop = false;
        bool streamEnded = false;
    };
    struct CachedClip {
        ALuint buffer = 0;
        std::uint64_t lastUsed = 0;  ///< the Apply call that last played it
    };
    /// Buffers unused for this many Apply calls are freed, so scene after scene of clips (each
    /// car brings its own copies) never piles up.
    static constexpr std::uint64_t BufferKeepApplies = 600;

    void Start(Voice& voice, const AudioVoice& wanted);
    void StartStream(Voice& voice, double offset);
    void Update(Voice& voice, const AudioVoice& wanted);
    bool FillStreamBuffer(Voice& voice, ALuint buffer);
    void Release(Voice& voice);
    ALuint BufferOf(const AudioClip& clip);
    void FreeUnusedBuffers();

    ALCcontext* context_ = nullptr;
    std::unordered_map<std::uint64_t, Voice> voices_;
    std::unordered_map<std::string, CachedClip> buffers_;  ///< by file
    std::uint64_t applies_ = 0;
    std::vector<std::int16_t> scratch_;
};

/// The AL format of 16-bit samples with this many channels.
ALenum OpenALFormat(int channels);

}  // namespace crumple::platform
