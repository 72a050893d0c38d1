#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/input/KeyBindings.h"

namespace crumple::platform {

class Log;

/// How the player set up the game on this machine. Kept in a JSON file of its own, apart from
/// the saved game:
///
///     {"resolution": [1920, 1080], "fullscreen": true, "vsync": true,
///      "masterVolume": 1, "musicVolume": 0.6, "effectsVolume": 0.9,
///      "keys": {"Throttle": ["Up", "W"], "Nitro": ["LeftShift"]},
///      "touchControls": false, "touchControlsSize": 1.25, "cameraShake": true,
///      "graphicsQuality": "high"}
///
/// Every field may be left out; an action left out of "keys" keeps its default keys. The menu
/// actions ("MenuUp", "MenuConfirm", "MenuBack", ...) may take keys the driving actions have.
struct Settings {
    int width = 1280;  ///< window size (pixels)
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    float masterVolume = 1;  ///< 0 to 1, over music and effects
    float musicVolume = 0.8f;
    float effectsVolume = 1;
    KeyBindings keys;
    /// Shows the on-screen driving controls even without a touch screen.
    bool touchControls = false;
    float touchControlsSize = 1;  ///< scale of the on-screen driving controls, 0.5 to 2
    bool cameraShake = true;      ///< big crashes shake the follow camera a little
    /// "high" draws the sun's shadow map; "low" keeps the cheaper blob shadows under the cars and
    /// lights at the vertices. Empty while the player has never chosen: the game picks one for
    /// the machine (PlayerSettings::DefaultGraphicsQuality), and anything else draws high.
    std::string graphicsQuality;

    bool operator==(const Settings&) const = default;
};

/// $XDG_CONFIG_HOME/crumple/settings.json when that is an absolute path, else
/// $HOME/.config/crumple/settings.json; nothing when neither is usable. Takes the variables'
/// values (null when unset) so that the caller decides where they come from.
std::optional<std::filesystem::path> DefaultSettingsFile(const char* xdgConfigHome,
                                                         const char* home);

/// Reads the settings file. A missing file gives the defaults quietly. Anything else that is not
/// a readable regular file (a folder, a pipe, a link leading nowhere or round in a loop, a file
/// the player may not read), an empty file or one that is not JSON gives one warning naming the
/// file (and the field of a number too large to hold) and the defaults. One with wrong fields
/// gives one warning naming the file and each wrong field, the defaults for what is wrong and
/// the file's values for the rest. The file is never written.
Settings LoadSettings(const std::filesystem::path& file, Log& log);

/// Writes `settings` into the file, whole or not at all (a new file renamed over the old one),
/// making its folder when needed. Fields the file has that these settings do not know (a later
/// version's) are kept. A file that is not a JSON object of settings is moved aside first, to
/// "settings.json.damaged" (or "...damaged-2" and on), never deleted, with a warning naming
/// both. False after a warning naming the file and the cause when it cannot be written.
bool SaveSettings(const std::filesystem::path& file, const Settings& settings, Log& log);

}  // namespace crumple::platform
