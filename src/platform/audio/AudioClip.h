#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace crumple::platform {

class AssetLibrary;

enum class AudioFileFormat { Wav, Vorbis };

/// A sound loaded from the game's resources. Only its format is read when it loads; a device
/// decodes the samples when it needs them, all at once or, for a streamed clip, in chunks.
struct AudioClip {
    /// Clips longer than this stream from their file instead of being decoded whole (s).
    static constexpr double StreamingLength = 10.0;

    std::string name;
    std::filesystem::path file;
    AudioFileFormat format = AudioFileFormat::Wav;
    int sampleRate = 0;
    int channels = 0;
    long long frames = 0;
    /// The loudest sample, 0 to 1: measured for a clip decoded whole, 1 for a streamed one.
    float peak = 1;

    double Length() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0; }
    bool Streamed() const { return Length() > StreamingLength; }
};

/// Reads the format of a WAV (16- or 8-bit PCM) or Ogg Vorbis file; null when the file cannot be
/// read or is not such audio, with the reason in `error` when it is given.
std::shared_ptr<const AudioClip> OpenAudioClip(const std::filesystem::path& file, std::string name,
                                               std::string* error = nullptr);

/// The clip resources/<name>.wav or resources/<name>.ogg, or null when there is none or the file
/// is not audio (the reason in `error` when it is given). A clip is opened once per library.
std::shared_ptr<const AudioClip> LoadAudioClip(AssetLibrary& assets, std::string_view name,
                                               std::string* error = nullptr);

}  // namespace crumple::platform
