#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Dsp.h"

namespace crumple::soundgen {

/// What makes one music loop its own.
struct TrackStyle {
    std::string name;
    double bpm = 120;
    int bars = 32;                  ///< the loop's length
    int keyRoot = 45;               ///< MIDI note of the key's root
    std::vector<int> progression;   ///< chord roots in semitones from the key, one per bar, cycled
    std::vector<bool> minorChords;  ///< per chord of the progression
    std::uint64_t seed = 1;
    double swing = 0;        ///< share of an eighth the off-beats are late by
    bool squareLead = true;  ///< square lead, or a softer triangle
};

/// A stereo loop: drums, bass, chords and a lead, its last bar leading back into its first.
Buffer RenderTrack(const TrackStyle& style);

}  // namespace crumple::soundgen
