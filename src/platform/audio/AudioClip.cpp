/*
 * Turns a resource name or a path into a clip that knows its format but holds no samples. The name
 * lookup finds a file and hands it to the opener, which picks a layout reader by extension and
 * copies the result into a fresh clip. A clip is given out only once its layout was read, so
 * callers get either a filled clip or null.
 */
#include "platform/audio/AudioClip.h"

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

}  // namespace

std::shared_ptr<const AudioClip> OpenAudioClip(const std::filesystem::path& file, std::string name,
                                               std::string* error) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->file = file;
    std::string why;
    // The comparison is exact: every extension other than ".ogg", even ".OGG", goes to the WAV
    // reader.
    bool read = file.extension() == ".ogg"
                    ? TakeLayout(ReadVorbisLayout(file, why), AudioFileFormat::Vorbis, *clip)
                    : TakeLayout(ReadWavLayout(file, why), AudioFileFormat::Wav, *clip);
    if (read)
        return clip;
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
