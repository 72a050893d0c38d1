#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/audio/AudioMix.h"

namespace crumple::platform {

/// The master bus, between the voices of a frame and the device. A loud effect that starts
/// (a crash, a voice line) ducks the music for a moment so that it cuts through, and a limiter
/// turns every voice down together whenever their summed peaks would pass the ceiling: however
/// many cars pile up, the mix never reaches full scale.
///
/// The sum is an upper bound of the output: each voice's gain, its distance fade and the
/// loudest sample of its clip, added up as if every peak met in one sample. The limiter acts in
/// the frame a voice starts in, so its attack is instant; it lets go smoothly.
class MixBus {
public:
    float duckThreshold = 0.5f;  ///< an effect starting at least this loud (0 to 1) ducks the music
    float fullDuckLevel = 0.9f;  ///< from this loudness on it ducks the music by duckDecibels
    float duckDecibels = 10;
    float duckHoldSeconds = 0.4f;
    float duckReleaseSeconds = 0.9f;  ///< back from a full duck
    float ceiling = 1.0f;             ///< full scale: the bound never passes it
    float limiterReleaseSeconds = 0.4f;

    /// Ducks and limits the frame's voices in place; `seconds` is the wall-clock frame time.
    void Process(std::vector<AudioVoice>& voices, float seconds);

    /// How far the music is ducked now, 0 (not) to 1 (by duckDecibels).
    float Duck() const { return duck_; }
    /// The limiter's gain now, 1 when it does nothing.
    float LimiterGain() const { return limit_; }
    /// The loudest the last frame could have been after the bus (0 to 1).
    float LastPeakBound() const { return lastBound_; }

    /// The most a voice can add to one output sample.
    static float PeakOf(const AudioVoice& voice);

private:
    bool IsNew(const AudioVoice& voice) const;
    void Remember(const std::vector<AudioVoice>& voices);

    std::vector<std::pair<std::uint64_t, int>> heard_;  ///< (id, start) of the last frame, sorted
    float duck_ = 0;
    float duckHeld_ = 0;
    float limit_ = 1;
    float lastBound_ = 0;
};

}  // namespace crumple::platform
