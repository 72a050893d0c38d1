#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace crumple::platform {
class App;
}

namespace crumple::cli {

/// Adds `--ads` to a command: overrides of the simulated ad networks' settings, given as
/// often as wanted and applied in order.
void AddAdsOption(CLI::App& command, std::vector<std::string>& overrides, const char* extraHelp);

/// Gives the run's ad networks the assets' settings/ads.json with `overrides` applied. Throws
/// DataError for a broken file; the overrides were checked when the command line was read.
void ConfigureAds(platform::App& app, const std::vector<std::string>& overrides);

}  // namespace crumple::cli
