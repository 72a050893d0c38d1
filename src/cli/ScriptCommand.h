#pragma once

#include <filesystem>
#include <iosfwd>

namespace crumple::cli {

struct Environment;
struct PlayRequest;

/// `crumple play --script FILE`: plays the script against the game in fixed frames, offscreen
/// (screenshots) or headless, at the settings file's volumes, recording the mix when asked;
/// exits 1 naming the step that failed, 2 for a script that cannot be read or bad options.
int RunScriptCommand(const PlayRequest& request, const std::filesystem::path& dataFolder,
                     const std::filesystem::path& assetFolder, const Environment& environment,
                     std::ostream& out, std::ostream& err);

}  // namespace crumple::cli
