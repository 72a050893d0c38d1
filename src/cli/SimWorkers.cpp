/*
 * Splits a batch over forked processes and puts the results together as if one process had played
 * it. Each child plays its share on an in-memory copy of the saved data, writes its reports and
 * any error as JSON to a temporary file, and exits. The parent waits for the children in order,
 * reads and removes their files, and sets each report at its match's index. An error is thrown
 * again once every child has been waited for; otherwise the coins are chained and the final count
 * saved.
 */
#include "cli/SimWorkers.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/MatchReportJson.h"
#include "cli/SimCommand.h"
#include "garage/SavedMoney.h"
#include "match/MatchComponents.h"
#include "platform/app/App.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/DataError.h"

namespace crumple::cli {

namespace {

std::unique_ptr<platform::PrefsStore> CopyOf(
    const std::vector<platform::PrefsStore::Entry>& saved) {
    auto prefs = platform::PrefsStore::InMemory();
    for (const auto& entry : saved) {
        if (const int* number = std::get_if<int>(&entry.value)) {
            prefs->SetInt(entry.key, *number);
        } else {
            prefs->SetString(entry.key, std::get<std::string>(entry.value));
        }
    }
    return prefs;
}

/// One worker's share: matches worker, worker + jobs, ... Each but the batch's first starts
/// from an empty wallet, so that its coins tell what the match earned.
nlohmann::json PlayShare(const SimRequest& request, int worker, int jobs,
                         const std::filesystem::path& assetFolder,
                         const std::vector<platform::PrefsStore::Entry>& saved) {
    nlohmann::json result = {{"matches", nlohmann::json::array()}};
    try {
        std::unique_ptr<platform::PrefsStore> prefs = CopyOf(saved);
        // Taken before the store moves into the app. The move hands over the pointer and leaves
        // the store itself in place, so the reference stays good while the app holds it.
        platform::PrefsStore& wallet = *prefs;
        platform::App app({assetFolder, request.seed}, std::move(prefs));
        match::RegisterGameComponents(app.Registry());
        match::MatchSettings settings = MatchSettingsOf(request);
        // Of 7 matches on 3 workers, worker 0 plays 0, 3 and 6 and worker 1 plays 1 and 4. Match 0
        // keeps the saved coins, which gives ChainCoins its true starting point.
        for (int i = worker; i < request.matches; i += jobs) {
            if (i > 0)
                garage::SavedMoney::Save(wallet, 0);
            app.SetNextSceneStream(static_cast<std::uint64_t>(i) + 1);
            match::MatchReport report = match::MatchRunner(app, settings).Run();
            result["matches"].push_back({{"index", i}, {"report", ToJson(report)}});
        }
    } catch (const match::CarCountError& e) {
        // Exceptions cannot cross to the parent process, so each is written down with a kind that
        // Rethrow maps back to a type. Matches finished before the error stay in the result.
        result["error"] = {{"kind", "cars"}, {"message", e.what()}};
    } catch (const match::CarChoiceError& e) {
        result["error"] = {{"kind", "car"}, {"message", e.what()}};
    } catch (const platform::DataError& e) {
        result["error"] = {{"kind", "data"},
                           {"message", e.what()},
                           {"file", e.File()},
                           {"path", e.JsonPath()},
                           {"reason", e.Reason()}};
    } catch (const std::exception& e) {
        result["error"] = {{"kind", "other"}, {"message", e.what()}};
    }
    return result;
}

/// Named after the batch's own process, so that batches running side by side stay apart.
std::filesystem::path ShareFile(pid_t batch, int worker) {
    return std::filesystem::temp_directory_path() /
           ("crumple-sim-" + std::to_string(batch) + "-" + std::to_string(worker) + ".json");
}

/// What a worker left behind, or an error naming why there is nothing.
nlohmann::json ReadShare(const std::filesystem::path& file, int status) {
    std::ifstream in(file, std::ios::binary);
    nlohmann::json share = nlohmann::json::parse(in, nullptr, false);
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    // A missing or cut-off file parses as discarded instead of throwing. Even a readable share is
    // refused when its process did not exit with 0.
    if (share.is_discarded() || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::ostringstream why;
        why << "a worker process of the batch failed (";
        if (WIFSIGNALED(status)) {
            why << "signal " << WTERMSIG(status);
        } else {
            why << "exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        }
        why << ")";
        return {{"matches", nlohmann::json::array()},
                {"error", {{"kind", "other"}, {"message", why.str()}}}};
    }
    return share;
}

[[noreturn]] void Rethrow(const nlohmann::json& error) {
    std::string message = error.at("message").get<std::string>();
    std::string kind = error.at("kind").get<std::string>();
    if (kind == "cars")
        throw match::CarCountError(message);
    if (kind == "car")
        throw match::CarChoiceError(message);
    if (kind == "data") {
        // DataError is rebuilt from its parts, which is why PlayShare writes them beside the
        // message.
        throw platform::DataError(error.at("file").get<std::string>(),
                                  error.at("path").get<std::string>(),
                                  error.at("reason").get<std::string>());
    }
    throw std::runtime_error(message);
}

/// Chains the coins through the matches in order, as one wallet would have carried them; the
/// wallet stops at the largest count it can hold.
int ChainCoins(std::vector<match::MatchReport>& reports) {
    // Needs at least one report. If match 0 went from 100 to 150 and the next two earned 30 and
    // 20, they become 150 to 180 and 180 to 200. The sums are long long so that they can pass
    // INT_MAX before being clamped.
    long long coins = reports.front().coinsAfter;
    for (std::size_t i = 1; i < reports.size(); ++i) {
        match::MatchReport& r = reports[i];
        long long earned = r.coinsAfter - r.coinsBefore;
        r.coinsBefore = static_cast<int>(coins);
        coins = std::clamp(coins + earned, 0ll, static_cast<long long>(INT_MAX));
        r.coinsAfter = static_cast<int>(coins);
    }
    return static_cast<int>(coins);
}

}  // namespace

std::vector<match::MatchReport> PlayInWorkers(const SimRequest& request, int jobs,
                                              const std::filesystem::path& assetFolder,
                                              platform::PrefsStore& prefs,
                                              const std::function<void(int done)>& progress) {
    // A worker beyond the number of matches would have nothing to play. The batch must hold at
    // least one match, or the bounds of the clamp would be out of order.
    jobs = std::clamp(jobs, 1, request.matches);
    std::vector<platform::PrefsStore::Entry> saved = prefs.List();
    std::vector<pid_t> workers;
    // Read before forking: getpid in a child gives another number, and the parent would then look
    // for the wrong file.
    pid_t batch = getpid();
    for (int w = 0; w < jobs; ++w) {
        pid_t pid = fork();
        if (pid == 0) {
            nlohmann::json share = PlayShare(request, w, jobs, assetFolder, saved);
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, ahead of _exit, which runs no destructors. _exit also skips stdio output
            // buffered before the fork, which a normal exit would print again.
            std::ofstream(ShareFile(batch, w), std::ios::binary)
                << share.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            _exit(0);
        }
        workers.push_back(pid);  // a failed fork (-1) shows as a worker that left nothing
    }

    std::vector<match::MatchReport> reports(static_cast<std::size_t>(request.matches));
    std::optional<nlohmann::json> firstError;
    int done = 0;
    for (int w = 0; w < jobs; ++w) {
        int status = 0;
        // A failed fork has to be caught before waitpid, which takes -1 as any child and would
        // reap another worker's status. The made-up status reads as exit code 1, so ReadShare
        // reports a failure.
        if (workers[static_cast<std::size_t>(w)] < 0 ||
            waitpid(workers[static_cast<std::size_t>(w)], &status, 0) < 0)
            status = W_EXITCODE(1, 0);
        nlohmann::json share = ReadShare(ShareFile(batch, w), status);
        for (const auto& m : share.at("matches")) {
            reports[m.at("index").get<std::size_t>()] = MatchReportFromJson(m.at("report"));
            ++done;
        }
        // First by worker number, not by time; later errors are dropped.
        if (share.contains("error") && !firstError)
            firstError = share["error"];
        if (progress)
            progress(done);
    }
    if (firstError)
        Rethrow(*firstError);
    // Reached only without errors, so a failed batch leaves the caller's coins as they were.
    garage::SavedMoney::Save(prefs, ChainCoins(reports));
    return reports;
}

}  // namespace crumple::cli
