#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/VorbisFile.h"
#include "platform/audio/WavFile.h"
#include "platform/scene/AssetLibrary.h"

namespace crumple::platform {

namespace {

/// Fills the clip's format from a file's layout, when the file had one.
template <class Layout>
bool TakeLayout(const std::optional<Layout>& layout, AudioFileFormat format, AudioClip& clip) {
    if (!layout)
        return false;
    clip.format = format;
    clip.sampleRate = layout->sampleRate;
    clip.channels = layout->channels;
    clip.frames = layout->frames;
    return true;
}

/// Short clips are decoded whole anyway when they first play; their peak lets the master bus
/// limit the mix by what it can really reach.
void MeasurePeak(AudioClip& clip) {
    if (clip.Streamed())
        return;
    try {
        int loudest = 0;
        for (std::int16_t s : AudioDecoder::DecodeAll(clip))
            loudest = std::max(loudest, std::abs(static_cast<int>(s)));
        clip.peak = static_cast<float>(loudest) / 32768.0f;
    } catch (const AudioDecodeError&) {
        // Unreadable samples play as silence; the bus keeps counting the clip at full scale.
    }
}

/// The clips of one asset library: every car of a scene names the same sounds, and each would
/// otherwise be read and measured again for each of them.
struct OpenedClips {
    explicit OpenedClips(const AssetLibrary&) {}
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
};

}  // namespace

std::shared_ptr<const AudioClip> OpenAudioClip(const std::filesystem::path& file, std::string name,
                                               std::string* error) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->file = file;
    std::string why;
    bool read = file.extension() == ".ogg"
                    ? TakeLayout(ReadVorbisLayout(file, why), AudioFileFormat::Vorbis, *clip)
                    : TakeLayout(ReadWavLayout(file, why), AudioFileFormat::Wav, *clip);
    if (read) {
        MeasurePeak(*clip);
        return clip;
    }
    if (error)
        *error = file.string() + " " + why;
    return nullptr;
}

std::shared_ptr<const AudioClip> LoadAudioClip(AssetLibrary& assets, std::string_view name,
                                               std::string* error) {
    auto& opened = assets.Extension<OpenedClips>().clips;
    if (auto it = opened.find(name); it != opened.end())
        return it->second;
    auto file = assets.FindResource(name, {".wav", ".ogg"});
    if (!file) {
        if (error)
            *error = "no sound resource '" + std::string(name) + "'";
        return nullptr;
    }
    auto clip = OpenAudioClip(*file, std::string(name), error);
    // Only clips that open are kept: a broken one is reported each time it is named.
    if (clip)
        opened.emplace(std::string(name), clip);
    return clip;
}

}  // namespace crumple::platform
