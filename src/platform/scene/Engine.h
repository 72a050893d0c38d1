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
    /// The simulated rewarded-video networks, kept across scenes.
    virtual AdNetworks& Ads() = 0;
};

}  // namespace crumple::platform
