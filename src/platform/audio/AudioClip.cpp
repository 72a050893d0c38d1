#include "platform/audio/AudioClip.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "platform/scene/AssetLibrary.h"

namespace crumple::platform {

namespace {

std::uint32_t U32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

/// Reads the format of a RIFF/WAVE file of PCM samples; false when it is anything else.
bool ReadWaveFormat(std::ifstream& in, AudioClip& clip) {
    std::array<unsigned char, 12> riff{};
    if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size()))
        return false;
    if (std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0)
        return false;
    int bytesPerFrame = 0;
    while (true) {
        std::array<unsigned char, 8> header{};
        if (!in.read(reinterpret_cast<char*>(header.data()), header.size()))
            return false;
        std::uint32_t size = U32(header.data() + 4);
        if (std::memcmp(header.data(), "fmt ", 4) == 0) {
            std::array<unsigned char, 16> fmt{};
            if (size < fmt.size() || !in.read(reinterpret_cast<char*>(fmt.data()), fmt.size()))
                return false;
            clip.channels = U16(fmt.data() + 2);
            clip.sampleRate = static_cast<int>(U32(fmt.data() + 4));
            bytesPerFrame = U16(fmt.data() + 12);
            in.seekg(size - fmt.size() + (size & 1), std::ios::cur);
        } else if (std::memcmp(header.data(), "data", 4) == 0) {
            if (bytesPerFrame <= 0 || clip.channels <= 0 || clip.sampleRate <= 0)
                return false;
            clip.frames = size / bytesPerFrame;
            return true;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
}

}  // namespace

std::shared_ptr<const AudioClip> LoadAudioClip(const AssetLibrary& assets, std::string_view name) {
    auto file = assets.FindResource(name, {".wav"});
    if (!file)
        return nullptr;
    std::ifstream in(*file, std::ios::binary);
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::string(name);
    if (!in || !ReadWaveFormat(in, *clip))
        return nullptr;
    return clip;
}

}  // namespace crumple::platform
