#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Vec3.h"

namespace crumple::platform {

/// Which of the mixer's volumes a source plays under.
enum class AudioGroup { Effects = 0, Music = 1 };

/// One sound that should be heard this frame, as the game's clock sees it.
struct AudioVoice {
    std::uint64_t id = 0;  ///< the same for as long as one source plays one sound
    int start = 0;         ///< changes each time the sound starts again from `offset`
    std::shared_ptr<const AudioClip> clip;
    double offset = 0;  ///< how far into the clip it is by the game's clock (s)
    AudioGroup group = AudioGroup::Effects;
    float gain = 1;   ///< volume after the source's volume and the mixer (0 to 1)
    float pitch = 1;  ///< playback speed
    bool loop = false;
    bool paused = false;      ///< held where it is, as while the game is paused
    bool spatial = false;     ///< fades with distance from the listener
    Vec3 position;            ///< from the listener, in its frame: x right, y up, z forward (m)
    float minDistance = 1;    ///< full volume up to here (m)
    float maxDistance = 100;  ///< fades no further beyond here (m)
};

/// Every voice that should sound at the end of one frame; voices missing from it are stopped.
struct AudioMix {
    std::vector<AudioVoice> voices;
};

}  // namespace crumple::platform
