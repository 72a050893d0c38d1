#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace crumple::platform {
class App;
class PlayerSettings;
struct Settings;
}  // namespace crumple::platform

namespace crumple::cli {

struct Environment;

/// `crumple play`: the arena in a window, your saved car driven with the keyboard, a gamepad or
/// the on-screen touch controls. The settings file gives the window, the volumes and the keys;
/// options given here win over it.
struct PlayRequest {
    std::string scene = "Logo";
    std::string size;         ///< WIDTHxHEIGHT of the window; empty takes the settings file's
    bool fullscreen = false;  ///< true fills the screen whatever the settings say
    bool vsync = true;        ///< false draws as fast as possible whatever the settings say
    /// --seed; without it a window game draws one from the clock and a script takes a fixed one.
    std::optional<std::uint64_t> seed;
    /// Shows the on-screen touch controls whatever the settings say: a browser knows it is on a
    /// touch device before the first touch, when SDL first hears of the screen.
    bool touchControls = false;
    /// Draw every box collider and wheel as a flat box; without it only those of trees that
    /// have no model of their own.
    bool colliders = false;
    /// --frame-time: each window frame advances the game this many seconds; unset follows the
    /// clock. A test on a loaded machine then sees the same game time per frame as an idle one.
    std::optional<float> frameTime;
    /// Records the mix into this WAV file instead of playing it on the sound card.
    std::string audioOut;
    /// A playthrough script to run in fixed frames instead of playing by hand.
    std::string script;
    /// Draws the script's frames offscreen (EGL), so that its screenshots work without a display.
    bool offscreen = false;
    /// Writes the replay of each match here too, besides the data folder's replays/.
    std::string record;
    /// Overrides of the simulated ad networks' settings, in order.
    std::vector<std::string> ads;
    /// The least level of log line written to standard error (--log-level, -v).
    platform::LogLevel logLevel = platform::LogLevel::Warning;
};

/// The player's settings from their file ($XDG_CONFIG_HOME/crumple/settings.json), saved back
/// there when changed, or the defaults, kept for the run only, when there is no place for one;
/// what is wrong in the file is warned about in `log`, which must outlive them.
std::unique_ptr<platform::PlayerSettings> ReadSettings(const Environment& environment,
                                                       platform::Log& log);
/// Gives the mixer the settings' master, music and effects volumes.
void ApplyVolumes(platform::App& app, const platform::Settings& settings);

/// Whether the environment names a display a window can open on (X11 or Wayland).
bool HasDisplay(const Environment& environment);

int RunPlayCommand(const PlayRequest& request, const std::filesystem::path& dataFolder,
                   const std::filesystem::path& assetFolder, const Environment& environment,
                   std::ostream& out, std::ostream& err);

}  // namespace crumple::cli
