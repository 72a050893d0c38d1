#pragma once

#include <algorithm>

#include "platform/audio/AudioMix.h"

namespace crumple::platform {

/// The player's volume settings, each 0 to 1; the master volume scales both groups.
struct AudioMixer {
    float masterVolume = 1;
    float musicVolume = 1;
    float effectsVolume = 1;

    float Gain(AudioGroup group) const {
        float groupVolume = group == AudioGroup::Music ? musicVolume : effectsVolume;
        return std::clamp(masterVolume, 0.0f, 1.0f) * std::clamp(groupVolume, 0.0f, 1.0f);
    }
};

}  // namespace crumple::platform
