#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "match/MatchRunner.h"
#include "platform/scene/JsonFwd.h"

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

/// Files the matches one worker handed back into their places in `reports` (one per match of
/// the batch) and answers how many it filed. Worker `worker` of `jobs` plays matches worker,
/// worker + jobs, ... in that order and stops at its first error: a result that names any
/// other match, holds more than that, or fewer while it reports no error is refused with a
/// std::runtime_error naming the worker and what is wrong.
int FileShare(const nlohmann::json& share, int worker, int jobs,
              std::vector<match::MatchReport>& reports);

}  // namespace crumple::cli
