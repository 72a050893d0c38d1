#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>

namespace crumple::platform {
class App;
class ReplayPlayback;
}  // namespace crumple::platform

namespace crumple::cli {

struct Environment;
struct ReplayRequest;

/// Shows a replay in a window until it is closed: Space pauses, Up and Down change the speed
/// (1/8 to 8 times), Right and Left seek 5 s, 0 goes back to the start, N steps one physics
/// step (paused), F follows your car, O looks over the arena and C cycles close-ups
/// of each car; Esc closes.
int WatchReplayInWindow(const ReplayRequest& request, std::unique_ptr<platform::App> app,
                        std::unique_ptr<platform::ReplayPlayback> play,
                        const std::filesystem::path& assetFolder, const Environment& environment,
                        std::ostream& out, std::ostream& err);

}  // namespace crumple::cli
