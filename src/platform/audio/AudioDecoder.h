#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace crumple::platform {

/// A clip file that cannot be decoded any more (changed or damaged since it was opened).
class AudioDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads a clip's samples in order as interleaved signed 16-bit frames.
class AudioDecoder {
public:
    virtual ~AudioDecoder() = default;
    /// Decodes up to `frames` frames into `out` (room for frames × channels samples); returns
    /// how many it wrote, 0 at the end of the clip.
    virtual long long Read(std::int16_t* out, long long frames) = 0;
    /// Starts again from the first frame.
    virtual void Rewind() = 0;

    /// A decoder for the clip's file; throws AudioDecodeError when it cannot be opened.
    static std::unique_ptr<AudioDecoder> Open(const AudioClip& clip);
    /// Every sample of the clip, interleaved.
    static std::vector<std::int16_t> DecodeAll(const AudioClip& clip);
};

}  // namespace crumple::platform
