#pragma once

#include <string>

namespace crumple::platform {

class AdNetworks;
class AnalyticsSink;
class AssetLibrary;
class ComponentRegistry;
class AudioOutput;
class GameTime;
class Log;
class PrefsStore;

/// The services of the running game that scenes and their components reach through their scene.
/// The application implements it; so do test fixtures.
class Engine {
public:
    virtual ~Engine() = default;
    virtual GameTime& Time() = 0;
    virtual Log& GetLog() = 0;
    virtual PrefsStore& Prefs() = 0;
    virtual AssetLibrary& Assets() = 0;
    /// The component types data files may name, with their fields and operations.
    virtual ComponentRegistry& Registry() = 0;
    /// The audio device and the mixer's volumes, kept across scenes.
    virtual AudioOutput& Audio() = 0;
    /// Replaces the loaded scene with the named one at the end of the current frame.
    virtual void LoadScene(const std::string& name) = 0;
    /// Where analytics custom events go; drops them unless the run names a sink.
    virtual AnalyticsSink& Analytics() = 0;
    /// Opens a web address in the player's browser. Only http and https addresses are opened;
    /// anything else is refused with a log line.
    virtual void OpenUrl(const std::string& url) = 0;
    /// Asks the application to end: the window closes, a script run stops.
    virtual void Quit() = 0;
    /// The application's package identifier, a setting of the build.
    virtual const std::string& ApplicationId() const = 0;
    /// The simulated rewarded-video networks, kept across scenes.
    virtual AdNetworks& Ads() = 0;
    /// Asks the application to show the replay of the match being played; an application
    /// that cannot (a script, a page) leaves it be.
    virtual void WatchReplay() = 0;
    /// Whether anyone sees or hears the run. Headless matches answer false, and the work that
    /// only feeds the picture and the sound (interface layout, wheel visuals, billboards, the
    /// mix) is skipped; nothing that the game's rules read may depend on it.
    virtual bool Presents() const { return true; }
};

}  // namespace crumple::platform
