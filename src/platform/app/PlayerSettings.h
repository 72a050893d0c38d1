#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/app/Settings.h"
#include "platform/scene/SceneSystem.h"

namespace crumple::platform {

class Log;
class Scene;

/// The player's settings while the game runs, the same in every scene: the options screen
/// changes them, the settings file keeps them, and whoever runs the window applies them.
class PlayerSettings {
public:
    using Apply = std::function<void(const Settings&)>;

    /// Saves into `file` when there is one; `log` must outlive this.
    PlayerSettings(Settings settings, std::optional<std::filesystem::path> file, Log& log);

    const Settings& Current() const { return settings_; }
    /// Takes `changed`, saves it (a file that cannot be written is warned about and the change
    /// still holds for this run) and applies it.
    void Change(const Settings& changed);
    /// What a change does to the running game: the mixer, the keys, the window. Runs once now.
    void SetApply(Apply apply);
    /// Gives a graphics quality the player never chose this value for the run; a chosen one
    /// stays. It is never saved, so another machine still picks its own, until the player
    /// changes the quality.
    void DefaultGraphicsQuality(const std::string& quality);

    /// Whether the window's mode and size can be changed: a desktop window's can, a page's
    /// cannot, so the options screen hides them there.
    bool windowModes = true;

private:
    Settings settings_;
    bool qualityDefaulted_ = false;
    std::optional<std::filesystem::path> file_;
    Log& log_;
    Apply apply_;
};

/// Lets a scene's components reach the player's settings. Whoever owns them adds it to each
/// scene; a scene without one (a test, a headless match) has no options to change.
class SettingsSystem final : public SceneSystem {
public:
    /// `settings` must outlive the scene.
    explicit SettingsSystem(PlayerSettings& settings) : settings_(settings) {}

    /// The scene's player settings, or null.
    static PlayerSettings* Of(const Scene& scene);

private:
    PlayerSettings& settings_;
};

}  // namespace crumple::platform
