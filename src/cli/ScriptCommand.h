#pragma once

#include <filesystem>
#include <iosfwd>

namespace crumple::cli {

struct PlayRequest;

/// `crumple play --script FILE`: plays the script against the game in fixed frames, offscreen
/// (screenshots) or headless; exits 1 naming the step that failed, 2 for a script that cannot
/// be read or bad options.
int RunScriptCommand(const PlayRequest& request, const std::filesystem::path& dataFolder,
                     const std::filesystem::path& assetFolder, std::ostream& out,
                     std::ostream& err);

}  // namespace crumple::cli
