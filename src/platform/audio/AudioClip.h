#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace crumple::platform {

class AssetLibrary;

/// A sound loaded from the game's resources. Only its format is kept until an audio device
/// needs the samples.
struct AudioClip {
    std::string name;
    int sampleRate = 0;
    int channels = 0;
    long long frames = 0;

    double Length() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0; }
};

/// The clip resources/<name>.wav, or null when there is none or the file is not audio.
std::shared_ptr<const AudioClip> LoadAudioClip(const AssetLibrary& assets, std::string_view name);

}  // namespace crumple::platform
