/*
 * Picks the decoder by the format recorded in the clip, not by the file's name, and builds
 * whole-clip decoding on it.
 */
#include "platform/audio/AudioDecoder.h"

#include "platform/audio/VorbisFile.h"
#include "platform/audio/WavFile.h"

namespace crumple::platform {

std::unique_ptr<AudioDecoder> AudioDecoder::Open(const AudioClip& clip) {
    if (clip.format == AudioFileFormat::Vorbis)
        return OpenVorbisDecoder(clip.file);
    return OpenWavDecoder(clip.file);
}

std::vector<std::int16_t> AudioDecoder::DecodeAll(const AudioClip& clip) {
    auto decoder = Open(clip);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(clip.frames * clip.channels));
    long long got = decoder->Read(samples.data(), clip.frames);
    // Cuts the buffer to what was read: 900 of 1000 stereo frames leave 1800 samples.
    samples.resize(static_cast<std::size_t>(got * clip.channels));
    return samples;
}

}  // namespace crumple::platform
