#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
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

/// Writes a 16-bit PCM WAV file as its samples come, and fills in its sizes when finished.
/// Every failure throws std::runtime_error naming the file.
class WavWriter {
public:
    WavWriter(std::filesystem::path file, int sampleRate, int channels);
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    /// Appends interleaved samples (a whole number of frames).
    void Append(const std::int16_t* samples, std::size_t count);
    /// Completes the header; the file is a valid WAV file only after this.
    void Finish();
    long long Frames() const { return static_cast<long long>(dataBytes_ / (2 * channels_)); }

private:
    void Check(const char* doing);

    std::filesystem::path file_;
    std::ofstream out_;
    int channels_;
    std::uint64_t dataBytes_ = 0;
};

/// Writes interleaved 16-bit samples as a WAV file; throws std::runtime_error naming the file
/// when it cannot be written.
void WriteWav(const std::filesystem::path& file, int sampleRate, int channels,
              const std::vector<std::int16_t>& samples);

}  // namespace crumple::platform
