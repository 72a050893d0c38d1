#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "match/MatchRunner.h"
#include "platform/core/Log.h"

namespace crumple::cli {

/// `crumple sim`: headless matches with the player's car on autopilot.
struct SimRequest {
    int matches = 1;
    std::uint64_t seed = 1;
    std::optional<int> cars;      ///< overrides the arena's number of cars
    std::optional<int> carIndex;  ///< saved as the player's car choice before the first match
    bool anyCar = false;          ///< drive `carIndex` even when the player has not bought it
    std::string reportFile;       ///< JSON report, when set
    double timeLimit = 300;       ///< simulated seconds per match
    int jobs = 1;                 ///< matches played at once, each on its own process
    /// Overrides of the simulated ad networks' settings; any makes each match end with the
    /// double-reward video.
    std::vector<std::string> ads;
    /// The least level of log line written to standard error (--log-level, -v).
    platform::LogLevel logLevel = platform::LogLevel::Warning;

    bool WatchesAds() const { return !ads.empty(); }
};

/// The settings every match of the batch is played with, on whichever process plays it.
match::MatchSettings MatchSettingsOf(const SimRequest& request);

int RunSimCommand(const SimRequest& request, const std::filesystem::path& dataFolder,
                  const std::filesystem::path& assetFolder, std::ostream& out, std::ostream& err);

}  // namespace crumple::cli
