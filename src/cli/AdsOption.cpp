/*
 * Handles the ad overrides in two steps: each text is checked while the command line is parsed,
 * and ConfigureAds later applies them to the settings loaded from the assets. The word "on" passes
 * both steps without changing a setting, yet stays in the list, which is then not empty.
 */
#include "cli/AdsOption.h"

#include <CLI/CLI.hpp>
#include <stdexcept>

#include "platform/ads/AdSettings.h"
#include "platform/app/App.h"

namespace crumple::cli {

namespace {

/// The word that asks for the file's settings as they are (sim watches videos with it).
constexpr const char* AsTheFileSays = "on";

}  // namespace

void AddAdsOption(CLI::App& command, std::vector<std::string>& overrides, const char* extraHelp) {
    std::string help =
        "Simulated ad networks: NETWORK=RESULT (finished, skipped, failed), NETWORK=unready, or "
        "NETWORK.SETTING=VALUE (ready, result, fillDelay, videoLength); NETWORK is VideoNetwork, "
        "ZoneNetwork, CacheNetwork or all; 'on' keeps settings/ads.json as it is. Repeatable";
    help += extraHelp;
    command.add_option("--ads", overrides, help)
        ->type_name("OVERRIDE")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                if (text == AsTheFileSays)
                    return {};
                try {
                    platform::AdSettings scratch;
                    // Tried on fresh settings that are thrown away, so each text is judged alone
                    // and a bad one becomes a usage error.
                    scratch.Override(text);
                } catch (const std::invalid_argument& e) {
                    return e.what();
                }
                // An empty string tells CLI11 that the value is valid.
                return {};
            },
            ""));
}

void ConfigureAds(platform::App& app, const std::vector<std::string>& overrides) {
    platform::AdSettings settings = platform::AdSettings::Load(app.Assets());
    // Later overrides win over earlier ones for the same setting.
    for (const std::string& text : overrides) {
        if (text != AsTheFileSays)
            settings.Override(text);
    }
    app.Ads().SetSettings(settings);
}

}  // namespace crumple::cli
