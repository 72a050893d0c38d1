/*
 * Holds the run's settings and passes each change on in order: to memory, to the file if there is
 * one, then to the apply callback. A flag marks a graphics quality that was defaulted, not chosen.
 */
#include "platform/app/PlayerSettings.h"

#include <utility>

#include "platform/scene/Scene.h"

namespace crumple::platform {

PlayerSettings::PlayerSettings(Settings settings, std::optional<std::filesystem::path> file,
                               Log& log)
    : settings_(std::move(settings)), file_(std::move(file)), log_(log) {}

void PlayerSettings::Change(const Settings& changed) {
    // Compared before settings_ is overwritten; changing another setting keeps the flag.
    qualityDefaulted_ = qualityDefaulted_ && changed.graphicsQuality == settings_.graphicsQuality;
    settings_ = changed;
    if (file_) {
        // The blank goes into a copy, so the running game keeps its quality.
        Settings saved = settings_;
        if (qualityDefaulted_)
            saved.graphicsQuality.clear();
        SaveSettings(*file_, saved, log_);
    }
    if (apply_)
        apply_(settings_);
}

void PlayerSettings::SetApply(Apply apply) {
    apply_ = std::move(apply);
    if (apply_)
        apply_(settings_);
}

void PlayerSettings::DefaultGraphicsQuality(const std::string& quality) {
    if (!settings_.graphicsQuality.empty())
        return;
    settings_.graphicsQuality = quality;
    qualityDefaulted_ = true;
}

PlayerSettings* SettingsSystem::Of(const Scene& scene) {
    auto* system = scene.GetSystem<SettingsSystem>();
    return system ? &system->settings_ : nullptr;
}

}  // namespace crumple::platform
