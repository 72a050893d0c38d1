#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

namespace crumple::cli {

struct Environment;

/// `crumple play`: the arena in a window, your saved car driven with the keyboard.
struct PlayRequest {
    std::string scene = "Arena";
    std::string size = "1280x720";  ///< WIDTHxHEIGHT of the window
    bool fullscreen = false;
    bool vsync = true;
    std::uint64_t seed = 1;
    /// Draw every box collider and wheel as a flat box; without it only those of trees that
    /// have no model of their own.
    bool colliders = false;
    /// A playthrough script to run in fixed frames instead of playing by hand.
    std::string script;
    /// Draws the script's frames offscreen (EGL), so that its screenshots work without a display.
    bool offscreen = false;
};

/// Whether the environment names a display a window can open on (X11 or Wayland).
bool HasDisplay(const Environment& environment);

int RunPlayCommand(const PlayRequest& request, const std::filesystem::path& dataFolder,
                   const std::filesystem::path& assetFolder, const Environment& environment,
                   std::ostream& out, std::ostream& err);

}  // namespace crumple::cli
