#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "match/MatchRunner.h"

namespace crumple::platform {
class PrefsStore;
}

namespace crumple::cli {

struct SimRequest;

/// Plays the matches of a batch on several processes at once, each match exactly as a serial run
/// of the same batch plays it: match i draws from the random stream of the i-th scene load, and
/// the coins are chained through the matches in order afterwards. `prefs` is the saved data the
/// serial run would start from; it gets the coins the last match left. Throws what a serial run
/// throws (a refused car count, a broken data file) once every worker has stopped.
std::vector<match::MatchReport> PlayInWorkers(const SimRequest& request, int jobs,
                                              const std::filesystem::path& assetFolder,
                                              platform::PrefsStore& prefs,
                                              const std::function<void(int done)>& progress);

}  // namespace crumple::cli
