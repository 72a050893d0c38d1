#pragma once

#include <cstdint>
#include <functional>

namespace crumple::platform {
class Log;
}

namespace crumple::cli {

struct PlayRequest;

/// The seed of a script run without --seed: always the same, so that its steps replay alike.
inline constexpr std::uint64_t FixedScriptSeed = 1;

/// The seed `crumple play` plays with: the one given with --seed; else, for a script, the fixed
/// one; else a reading of `clock`, so that every launch in a window draws its music, opponents
/// and spawns afresh. A game in a window logs its seed at info level, in a form a bug report can
/// replay with.
std::uint64_t ChoosePlaySeed(const PlayRequest& request,
                             const std::function<std::uint64_t()>& clock, platform::Log& log);

/// The wall clock in nanoseconds: a different seed on every launch.
std::uint64_t ClockSeed();

}  // namespace crumple::cli
