#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputDevice.h"

namespace crumple::platform {

/// Everything from outside that one frame of a recorded match was given: replaying the frames
/// in order on the same seed, data and clock plays the same match.
struct ReplayFrame {
    float seconds = 0;        ///< wall time handed to the frame (s)
    float timeScale = 1;      ///< the clock's scale as the frame began (0 while paused)
    DriverControls controls;  ///< the last controls the player's car was given
    bool autopilot = false;   ///< the player's car drove itself (the game plays its weapons)
    bool nitro = false;       ///< the nitro key or button was held
    bool mine = false;        ///< the mine key or button went down
    bool beam = false;        ///< the beam key or button went down
};

/// A fingerprint of the cars after a frame, to find where a replay leaves its recording.
struct ReplayCheck {
    std::uint32_t frame = 0;  ///< index of the frame after which it was taken
    std::uint32_t hash = 0;
};

/// Something done to the match between two frames: a button pressed or released by its path
/// ("down Canvas/Hud/Mine", "up PATH", "click PATH"), or a tool's intervention the game
/// replays itself ("wreck opponents").
struct ReplayEvent {
    std::uint32_t frame = 0;  ///< index of the frame it came before
    std::string what;
};

struct ReplayTape {
    std::vector<ReplayFrame> frames;
    std::vector<ReplayCheck> checks;  ///< in order of frame, about one per second of match
    std::vector<ReplayEvent> events;  ///< in order of frame
};

/// The stream cannot be read; the message says where and why.
class ReplayStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The compact stream: each frame says only what changed since the one before, and a run of
/// identical frames is one record with its count.
std::string EncodeTape(const ReplayTape& tape);
/// Throws ReplayStreamError for a stream that is cut short, has bytes left over or holds a
/// value no encoder writes.
ReplayTape DecodeTape(std::string_view bytes);

}  // namespace crumple::platform
