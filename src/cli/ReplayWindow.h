#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>

#include "cli/ReplayCommand.h"

namespace crumple::platform {
class FrameSource;
class SdlWindow;
}  // namespace crumple::platform

namespace crumple::cli {

struct Environment;

/// Shows a replay in a window until it is closed: Space pauses, Up and Down change the speed
/// (1/8 to 8 times), Right and Left seek 5 s, 0 goes back to the start, N steps one physics
/// step (paused), F follows your car, O looks over the arena and C cycles close-ups
/// of each car; Esc closes.
int WatchReplayInWindow(const ReplayRequest& request, ReplaySession session,
                        const std::filesystem::path& assetFolder, const Environment& environment,
                        std::ostream& out, std::ostream& err);

/// The same viewer in a window that is the game's, one frame per call, for the game to show
/// until Frame answers false.
std::unique_ptr<platform::FrameSource> ReplayViewer(ReplaySession session,
                                                    platform::SdlWindow& screen, std::ostream& err);

}  // namespace crumple::cli
