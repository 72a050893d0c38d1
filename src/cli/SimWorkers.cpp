/*
 * Splits a batch of matches over forked worker processes and puts the results back together as one
 * run. The parent snapshots the saved entries, forks the workers and reads their pipes in worker
 * order; each child plays its share on its own copy of the entries and writes back one JSON
 * object. That object is parsed, checked and filed by match index, so the finishing order of the
 * workers does not matter. Coins are chained only after all shares are in, since a match's
 * starting balance depends on the matches before it.
 */
#include "cli/SimWorkers.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>
#include <sstream>

#include "cli/MatchReportJson.h"
#include "cli/SimCommand.h"
#include "garage/SavedMoney.h"
#include "match/MatchComponents.h"
#include "platform/app/App.h"
#include "platform/core/HeapRelease.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/DataError.h"
#include "platform/scene/Json.h"

namespace crumple::cli {

namespace {

// Rebuilds the saved entries in a separate store, so that what a worker's matches write stays out
// of the store the batch was started with. An entry that is not an int is read as a string.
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
    // The list exists from the start, so a share that stops at an error still carries the matches
    // played before it.
    nlohmann::json result = {{"matches", nlohmann::json::array()}};
    try {
        std::unique_ptr<platform::PrefsStore> prefs = CopyOf(saved);
        // Taken before the move below: moving the pointer hands over ownership but leaves the
        // store where it is, so the loop can still reset the wallet the app plays with.
        platform::PrefsStore& wallet = *prefs;
        platform::MapLargeBlocksApart();
        platform::App app({assetFolder, request.seed}, std::move(prefs),
                          platform::Log(request.logLevel));
        app.SetPresents(false);
        match::RegisterGameComponents(app.Registry());
        match::MatchSettings settings = MatchSettingsOf(request);
        // Strides by the number of workers: with 10 matches and 4 jobs, worker 1 plays 1, 5 and 9.
        for (int i = worker; i < request.matches; i += jobs) {
            if (i > 0)
                garage::SavedMoney::Save(wallet, 0);
            // The stream depends on the match index alone, not on the worker or on how many
            // matches it has played, so the number of jobs does not change a match's random draws.
            app.SetNextSceneStream(static_cast<std::uint64_t>(i) + 1);
            match::MatchReport report = match::MatchRunner(app, settings).Run();
            result["matches"].push_back({{"index", i}, {"report", ToJson(report)}});
        }
    } catch (const match::CarCountError& e) {
        // An exception cannot cross a process boundary, so its kind and text travel as JSON and
        // Rethrow builds the matching type again in the parent.
        result["error"] = {{"kind", "cars"}, {"message", e.what()}};
    } catch (const match::CarChoiceError& e) {
        result["error"] = {{"kind", "car"}, {"message", e.what()}};
    } catch (const platform::DataError& e) {
        // The parts are sent beside the message because Rethrow constructs the DataError from
        // file, path and reason.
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

/// Writes all of `text` to `fd`, through short writes and interruptions.
bool WriteAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, or the loop could spin without progress.
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

/// Everything `fd` holds until its writer closes it.
std::string ReadAll(int fd) {
    std::string text;
    char chunk[65536];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        // A read error ends the text just like the end of the pipe does. A share cut short this
        // way is no complete JSON object, so ParseShare turns it into an error.
        if (n <= 0)
            return text;
        text.append(chunk, static_cast<std::size_t>(n));
    }
}

/// What a worker handed back, or an error naming why there is nothing.
nlohmann::json ParseShare(const std::string& text, int status) {
    // With exceptions switched off, unreadable text gives a discarded value, which the next check
    // catches together with an empty text.
    nlohmann::json share = nlohmann::json::parse(text, nullptr, false);
    // A readable share is still dropped when the worker did not exit with 0, because that code is
    // its word that everything was sent.
    if (share.is_discarded() || !share.is_object() || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::ostringstream why;
        why << "a worker process of the batch failed (";
        if (WIFSIGNALED(status)) {
            why << "signal " << WTERMSIG(status);
        } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            why << "its result is not a JSON object";
        } else {
            why << "exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        }
        why << ")";
        // Shaped like a share that stopped at an error before its first match, so FileShare
        // accepts it with 0 filed and the error reaches Rethrow.
        return {{"matches", nlohmann::json::array()},
                {"error", {{"kind", "other"}, {"message", why.str()}}}};
    }
    return share;
}

// Turns an error object from a share back into the exception that PlayShare caught. A kind without
// a type of its own becomes a plain runtime_error.
[[noreturn]] void Rethrow(const nlohmann::json& error) {
    std::string message, kind;
    try {
        message = error.at("message").get<std::string>();
        kind = error.at("kind").get<std::string>();
        if (kind == "data") {
            // Passes through the handler below, which takes only JSON exceptions such as a missing
            // or mistyped field.
            throw platform::DataError(error.at("file").get<std::string>(),
                                      error.at("path").get<std::string>(),
                                      error.at("reason").get<std::string>());
        }
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(
            std::string("a worker process of the batch reported an unreadable error: ") + e.what());
    }
    if (kind == "cars")
        throw match::CarCountError(message);
    if (kind == "car")
        throw match::CarChoiceError(message);
    throw std::runtime_error(message);
}

/// Chains the coins through the matches in order, as one wallet would have carried them; the
/// wallet stops at the largest count it can hold.
int ChainCoins(std::vector<match::MatchReport>& reports) {
    // Needs at least one report. The first match started from the real wallet, so its final
    // balance is the base for the rest.
    long long coins = reports.front().coinsAfter;
    for (std::size_t i = 1; i < reports.size(); ++i) {
        match::MatchReport& r = reports[i];
        // Only the difference counts, as later matches began at 0. If the first match ends with
        // 120 coins and the second goes from 0 to 30, the second becomes 120 to 150.
        long long earned = r.coinsAfter - r.coinsBefore;
        r.coinsBefore = static_cast<int>(coins);
        // Summed as long long, so the total cannot overflow before it is clamped to the int range.
        coins = std::clamp(coins + earned, 0ll, static_cast<long long>(INT_MAX));
        r.coinsAfter = static_cast<int>(coins);
    }
    return static_cast<int>(coins);
}

}  // namespace

int FileShare(const nlohmann::json& share, int worker, int jobs,
              std::vector<match::MatchReport>& reports) {
    const int matches = static_cast<int>(reports.size());
    // Rounds up the number of indexes from worker in steps of jobs: for 10 matches and 4 jobs,
    // worker 1 is due (10 - 1 + 3) / 4 = 3 matches and worker 3 is due 2.
    const int due = worker < matches ? (matches - worker + jobs - 1) / jobs : 0;
    auto refuse = [worker](const std::string& what) {
        return std::runtime_error("worker " + std::to_string(worker) +
                                  " of the batch handed back a bad result: " + what);
    };
    try {
        const nlohmann::json& played = share.at("matches");
        if (!played.is_array())
            throw refuse("\"matches\" is not a list");
        // Must precede the loop: with at most due entries, each expected index stays below the
        // size of reports.
        if (played.size() > static_cast<std::size_t>(due)) {
            throw refuse(std::to_string(played.size()) + " matches where it plays " +
                         std::to_string(due));
        }
        int filed = 0;
        for (const nlohmann::json& m : played) {
            // A worker plays its matches in order, so the n-th it hands back has one place.
            int expected = worker + filed * jobs;
            const nlohmann::json& index = m.at("index");
            if (!index.is_number_integer() || index.get<long long>() != expected) {
                throw refuse("match index " + index.dump() + " where " + std::to_string(expected) +
                             " was due");
            }
            reports[static_cast<std::size_t>(expected)] = MatchReportFromJson(m.at("report"));
            ++filed;
        }
        // Only a worker that stopped at an error plays fewer than its share.
        if (filed < due && !share.contains("error")) {
            throw refuse(std::to_string(filed) + " of its " + std::to_string(due) +
                         " matches and no error");
        }
        return filed;
    } catch (const nlohmann::json::exception& e) {
        throw refuse(e.what());
    }
}

std::vector<match::MatchReport> PlayInWorkers(const SimRequest& request, int jobs,
                                              const std::filesystem::path& assetFolder,
                                              platform::PrefsStore& prefs,
                                              const std::function<void(int done)>& progress) {
    // Needs at least one match, as the upper bound must not fall below 1. More jobs than matches
    // would only fork idle workers.
    jobs = std::clamp(jobs, 1, request.matches);
    std::vector<platform::PrefsStore::Entry> saved = prefs.List();
    // Each worker hands its result back through a pipe of its own: nothing touches the file
    // system, so nobody else can read, plant or replace what a worker hands back.
    struct Worker {
        pid_t pid = -1;
        int result = -1;  ///< the pipe's read end
    };
    std::vector<Worker> workers;
    for (int w = 0; w < jobs; ++w) {
        Worker worker;
        int ends[2];
        if (pipe(ends) == 0) {
            worker.pid = fork();
            if (worker.pid == 0) {
                close(ends[0]);
                // The child inherited the read ends of the earlier workers' pipes. Only the parent
                // should hold them, so that a write fails once the parent is gone instead of
                // blocking.
                for (const Worker& earlier : workers)
                    close(earlier.result);
                nlohmann::json share = PlayShare(request, w, jobs, assetFolder, saved);
                // Invalid UTF-8 in a message is replaced rather than thrown on, so the error text
                // still gets through.
                bool sent = WriteAll(
                    ends[1], share.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
                // Leaves without running exit handlers or flushing stream buffers copied from the
                // parent, which would otherwise take effect twice.
                _exit(sent ? 0 : 1);
            }
            // The parent's copy of the write end has to go, and before the next fork: while any
            // process holds it open, ReadAll never sees the end of the pipe.
            close(ends[1]);
            if (worker.pid > 0) {
                worker.result = ends[0];
            } else {
                close(ends[0]);
            }
        }
        workers.push_back(worker);  // a failed pipe or fork shows as a worker that left nothing
    }

    std::vector<match::MatchReport> reports(static_cast<std::size_t>(request.matches));
    std::optional<nlohmann::json> firstError;
    std::optional<std::runtime_error> badResult;
    int done = 0;
    for (int w = 0; w < jobs; ++w) {
        const Worker& worker = workers[static_cast<std::size_t>(w)];
        std::string text;
        // Stands for a worker that never started: ParseShare then reports a failure with exit code
        // 1.
        int status = W_EXITCODE(1, 0);
        if (worker.pid > 0) {
            // Read to the end before waiting: a worker blocks on a full pipe until it is read.
            text = ReadAll(worker.result);
            close(worker.result);
            if (waitpid(worker.pid, &status, 0) < 0)
                status = W_EXITCODE(1, 0);
        }
        nlohmann::json share = ParseShare(text, status);
        try {
            done += FileShare(share, w, jobs, reports);
        } catch (const std::runtime_error& e) {
            // The other workers are still waited for, so that none is left behind.
            if (!badResult)
                badResult = e;
        }
        // Keeps the error of the lowest-numbered worker that has one, whichever failed first in
        // time.
        if (share.contains("error") && !firstError)
            firstError = share["error"];
        // Called once per worker, with the total filed so far; a refused share adds nothing to it.
        if (progress)
            progress(done);
    }
    // Thrown only after the loop has waited for the workers. A bad result goes ahead of an error a
    // worker reported.
    if (badResult)
        throw *badResult;
    if (firstError)
        Rethrow(*firstError);
    // Reached only when nothing was thrown, so a failed batch leaves the saved coins as they were.
    garage::SavedMoney::Save(prefs, ChainCoins(reports));
    return reports;
}

}  // namespace crumple::cli
