#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/AudioDecoder.h"

namespace crumple::platform {

struct VorbisLayout {
    int sampleRate = 0;
    int channels = 0;
    long long frames = 0;
};

/// Reads the format of an Ogg Vorbis file; nullopt with the reason in `error` when it is not one.
std::optional<VorbisLayout> ReadVorbisLayout(const std::filesystem::path& file, std::string& error);

/// Decodes an Ogg Vorbis file page by page, so long music never sits decoded in memory.
std::unique_ptr<AudioDecoder> OpenVorbisDecoder(const std::filesystem::path& file);

}  // namespace crumple::platform
