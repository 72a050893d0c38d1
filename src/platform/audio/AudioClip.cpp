#include "platform/audio/AudioClip.h"

#include "platform/audio/VorbisFile.h"
#include "platform/audio/WavFile.h"
#include "platform/scene/AssetLibrary.h"

namespace crumple::platform {

std::shared_ptr<const AudioClip> OpenAudioClip(const std::filesystem::path& file, std::string name,
                                               std::string* error) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->file = file;
    std::string why;
    if (file.extension() == ".ogg") {
        auto layout = ReadVorbisLayout(file, why);
        if (layout) {
            clip->format = AudioFileFormat::Vorbis;
            clip->sampleRate = layout->sampleRate;
            clip->channels = layout->channels;
            clip->frames = layout->frames;
            return clip;
        }
    } else {
        auto layout = ReadWavLayout(file, why);
        if (layout) {
            clip->format = AudioFileFormat::Wav;
            clip->sampleRate = layout->sampleRate;
            clip->channels = layout->channels;
            clip->frames = layout->frames;
            return clip;
        }
    }
    if (error)
        *error = file.string() + " " + why;
    return nullptr;
}

std::shared_ptr<const AudioClip> LoadAudioClip(const AssetLibrary& assets, std::string_view name,
                                               std::string* error) {
    auto file = assets.FindResource(name, {".wav", ".ogg"});
    if (!file) {
        if (error)
            *error = "no sound resource '" + std::string(name) + "'";
        return nullptr;
    }
    return OpenAudioClip(*file, std::string(name), error);
}

}  // namespace crumple::platform
