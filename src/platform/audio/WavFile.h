#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioDecoder.h"

namespace crumple::platform {

/// Where the samples of a RIFF/WAVE file of PCM samples are.
struct WavLayout {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;  ///< 8 or 16
    long long frames = 0;
    std::uint64_t dataOffset = 0;  ///< of the first sample byte in the file
};

/// Reads the layout of a WAV file; nullopt with the reason in `error` when it is not one we play.
std::optional<WavLayout> ReadWavLayout(const std::filesystem::path& file, std::string& error);

/// Decodes the PCM samples of a WAV file.
std::unique_ptr<AudioDecoder> OpenWavDecoder(const std::filesystem::path& file);

/// Writes interleaved 16-bit samples as a WAV file; throws std::runtime_error naming the file
/// when it cannot be written.
void WriteWav(const std::filesystem::path& file, int sampleRate, int channels,
              const std::vector<std::int16_t>& samples);

}  // namespace crumple::platform
