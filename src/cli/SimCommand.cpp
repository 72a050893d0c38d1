#include "cli/SimCommand.h"

#include <algorithm>
#include <iomanip>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/AdsOption.h"
#include "cli/MatchReportJson.h"
#include "cli/ReportTarget.h"
#include "cli/SimWorkers.h"
#include "garage/PrefsFlags.h"
#include "match/MatchComponents.h"
#include "match/MatchRunner.h"
#include "platform/app/App.h"
#include "platform/core/HeapRelease.h"
#include "platform/core/Printable.h"
#include "platform/core/ReplaceFile.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/DataError.h"
#include "platform/scene/Json.h"

namespace crumple::cli {

namespace {

// Formats on a stream of its own, so that the fixed notation and precision do not stick to the
// caller's stream; 12.5 gives "12.50 s".
std::string Seconds(double s) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(2) << s << " s";
    return text.str();
}

// The carriage return draws each state over the last one, and only the full count ends the line.
// With 3 of 8 done, 3 * 30 / 8 gives 11 marks and 19 dots; a total of 0 skips the division and
// shows a full bar.
void PrintProgress(std::ostream& out, int done, int total) {
    constexpr int Width = 30;
    int filled = total > 0 ? done * Width / total : Width;
    out << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
        << std::string(static_cast<std::size_t>(Width - filled), '.') << "] " << done << "/"
        << total << std::flush;
    if (done == total)
        out << '\n';
}

/// Per car the pickups it took, the kinds it took none of left out.
void PrintPickups(std::ostream& out, const match::MatchReport& r) {
    for (const auto& p : r.pickups) {
        out << "pickups: " << platform::Printable(p.car) << ": " << p.Total();
        // The separator opens the bracket before the first kind printed and turns into a comma
        // after it. The closing bracket relies on Total() being above 0 just when some kind was
        // printed.
        const char* separator = " (";
        for (std::size_t i = 0; i < p.taken.size(); ++i) {
            if (p.taken[i] == 0)
                continue;
            out << separator << pickups::PickUpTypeName(static_cast<pickups::PickUpType>(i)) << ' '
                << p.taken[i];
            separator = ", ";
        }
        out << (p.Total() > 0 ? ")" : "") << '\n';
    }
}

void PrintResult(std::ostream& out, const match::MatchReport& r) {
    if (!r.error.empty()) {
        out << "result: stopped after " << Seconds(r.duration) << ": "
            << platform::Printable(r.error) << '\n';
    } else if (!r.finished) {
        out << "result: unfinished after " << Seconds(r.duration) << '\n';
    } else {
        const char* outcome = r.won ? "win" : r.draw ? "draw" : "fail";
        out << "result: " << outcome << ", place " << r.placing << (r.draw ? " (shared)" : "")
            << " of " << r.cars << ", reward " << r.reward << " after " << Seconds(r.duration)
            << '\n';
    }
    if (const auto& v = r.doubleReward) {
        out << "double reward: ";
        if (!v->shown) {
            out << "no network had a video ready";
        } else {
            out << (v->network.empty() ? "a" : v->network) << " video "
                << (v->result.empty() ? "asked for" : v->result);
        }
        out << ", paid " << v->paid << '\n';
    }
    out << "coins: " << r.coinsBefore << " -> " << r.coinsAfter << '\n';
    for (const auto& d : r.dents) {
        out << "dents: " << platform::Printable(d.car) << ": hull damage " << std::fixed
            << std::setprecision(3) << d.hullDamage << ", panes broken " << d.panesBroken << " of "
            << d.panes << ", dent coins " << d.dentCoins << '\n';
    }
    out << "coins from dents: " << r.dentCoins;
    if (r.dentCoinsPending != 0)
        out << " (" << r.dentCoinsPending << " more still gathering, unpaid, at the end)";
    out << '\n';
    PrintPickups(out, r);
    out << "weapons: mines laid " << r.minesLaid << ", cars stunned " << r.carsStunned << '\n';
}

}  // namespace

match::MatchSettings MatchSettingsOf(const SimRequest& request) {
    match::MatchSettings settings;
    settings.carsCount = request.cars;
    settings.playerCar = request.carIndex;
    settings.timeLimit = request.timeLimit;
    settings.watchDoubleReward = request.WatchesAds();
    return settings;
}

namespace {

/// The batch's figures, added up over its matches.
struct SimTotals {
    int wins = 0, draws = 0, unfinished = 0, stopped = 0, placings = 0, finished = 0;
    double totalDuration = 0, longest = 0;
    long long earned = 0, dentCoins = 0, pickupsTaken = 0, playerPickups = 0, videoCoins = 0;
    long long minesLaid = 0, carsStunned = 0;
    int videosFinished = 0;
};

/// The player's prefs with their choice of car saved, or null once `err` says why the car is not
/// theirs to drive.
std::unique_ptr<platform::PrefsStore> PrefsWithCar(const SimRequest& request,
                                                   const std::filesystem::path& dataFolder,
                                                   std::ostream& err) {
    auto prefs = platform::PrefsStore::Open(platform::PrefsFileIn(dataFolder), err);
    if (!request.carIndex)
        return prefs;
    int car = *request.carIndex;
    // The first car is always the player's; the others are theirs once bought.
    bool owned = car == 0 ||
                 garage::PrefsFlags::GetFlag(*prefs, "Car" + std::to_string(car) + "Open", false);
    if (!owned && !request.anyCar) {
        err << "crumple: --car " << car << ": you do not own car " << car
            << " yet; buy it in the garage, or add --any-car to drive it anyway\n";
        return nullptr;
    }
    prefs->SetInt("SelectedCarIndex", car);
    return prefs;
}

/// A single match tells its story as it goes; a batch shows only its progress.
match::MatchRunner::Observer StoryObserver(bool verbose, std::ostream& out) {
    match::MatchRunner::Observer observer;
    if (verbose) {
        observer.eliminated = [&out](const match::Elimination& e) {
            out << "[" << Seconds(e.time) << "] " << platform::Printable(e.car) << " is out, "
                << e.carsLeft << " left\n";
        };
        observer.counterChanged = [&out](int left, int all) {
            out << "cars: " << left << " / " << all << '\n';
        };
    }
    return observer;
}

/// Plays the batch's matches in order; nothing once `err` says which setting or data file is
/// wrong.
std::optional<std::vector<match::MatchReport>> PlayMatches(platform::App& app,
                                                           const SimRequest& request,
                                                           const std::filesystem::path& assetFolder,
                                                           std::ostream& out, std::ostream& err) {
    match::MatchSettings settings = MatchSettingsOf(request);
    bool verbose = request.matches == 1;
    match::MatchRunner::Observer observer = StoryObserver(verbose, out);
    std::vector<match::MatchReport> reports;
    try {
        ConfigureAds(app, request.ads);
        // The networks' rotation runs through the whole batch, so a batch with videos plays
        // its matches in order on one process.
        if (request.jobs > 1 && !verbose && !request.WatchesAds()) {
            reports = PlayInWorkers(request, request.jobs, assetFolder, app.Prefs(),
                                    [&](int done) { PrintProgress(out, done, request.matches); });
        }
        for (int i = static_cast<int>(reports.size()); i < request.matches; ++i) {
            // Each match draws from the stream of its place in the batch, as it does on a worker.
            app.SetNextSceneStream(static_cast<std::uint64_t>(i) + 1);
            reports.push_back(match::MatchRunner(app, settings).Run(observer));
            if (verbose) {
                PrintResult(out, reports.back());
            } else {
                PrintProgress(out, i + 1, request.matches);
            }
        }
    } catch (const match::CarCountError& e) {
        err << "crumple: --cars: " << e.what() << '\n';
        return std::nullopt;
    } catch (const match::CarChoiceError& e) {
        err << "crumple: --car: " << e.what() << '\n';
        return std::nullopt;
    } catch (const platform::DataError& e) {
        err << "crumple: " << platform::Printable(e.what()) << '\n';
        return std::nullopt;
    }
    return reports;
}

/// Adds up the matches; each one stopped by a fault is named on `err`.
SimTotals Aggregate(const std::vector<match::MatchReport>& reports, std::ostream& err) {
    SimTotals t;
    for (const auto& r : reports) {
        t.dentCoins += r.dentCoins;
        t.minesLaid += r.minesLaid;
        t.carsStunned += r.carsStunned;
        for (const auto& p : r.pickups) {
            t.pickupsTaken += p.Total();
            t.playerPickups += p.player ? p.Total() : 0;
        }
        if (r.doubleReward) {
            t.videoCoins += r.doubleReward->paid;
            t.videosFinished += r.doubleReward->result == "finished" ? 1 : 0;
        }
        t.wins += r.won ? 1 : 0;
        t.draws += r.draw ? 1 : 0;
        if (!r.error.empty()) {
            ++t.stopped;
            err << "crumple: match " << (&r - reports.data()) + 1 << ": " << r.error << '\n';
        } else if (!r.finished) {
            ++t.unfinished;
        }
        if (r.finished) {
            t.placings += r.placing;
            ++t.finished;
        }
        t.totalDuration += r.duration;
        t.longest = std::max(t.longest, r.duration);
        t.earned += r.coinsAfter - r.coinsBefore;
    }
    return t;
}

nlohmann::json SummaryJson(const SimRequest& request, const SimTotals& t, std::size_t played) {
    nlohmann::json summary = {
        {"matches", request.matches},
        {"seed", request.seed},
        {"wins", t.wins},
        {"draws", t.draws},
        {"unfinished", t.unfinished},
        {"stoppedOnError", t.stopped},
        {"meanPlacing", t.finished ? static_cast<double>(t.placings) / t.finished : 0.0},
        {"meanDuration", played == 0 ? 0.0 : t.totalDuration / static_cast<double>(played)},
        {"longestDuration", t.longest},
        {"coinsEarned", t.earned},
        {"dentCoins", t.dentCoins},
        {"pickupsTaken", t.pickupsTaken},
        {"pickupsTakenByPlayer", t.playerPickups},
        {"minesLaid", t.minesLaid},
        {"carsStunned", t.carsStunned}};
    if (request.WatchesAds()) {
        summary["doubleRewardVideosFinished"] = t.videosFinished;
        summary["doubleRewardCoins"] = t.videoCoins;
    }
    return summary;
}

/// The batch's summary as the report states it, so the two never disagree.
void PrintSummary(std::ostream& out, const SimRequest& request, const SimTotals& t,
                  const nlohmann::json& summary) {
    out << "wins: " << t.wins << " of " << request.matches << ", draws " << t.draws
        << ", mean placing " << std::setprecision(3) << summary["meanPlacing"].get<double>()
        << ", unfinished " << t.unfinished << ", stopped on an error " << t.stopped << '\n'
        << "duration: mean " << Seconds(summary["meanDuration"].get<double>()) << ", longest "
        << Seconds(t.longest) << '\n'
        << "coins earned: " << t.earned << " (from dents " << t.dentCoins << ")\n"
        << "pickups taken: " << t.pickupsTaken << " (by you " << t.playerPickups << ")\n"
        << "weapons: mines laid " << t.minesLaid << ", cars stunned " << t.carsStunned << '\n';
    if (request.WatchesAds()) {
        out << "double-reward videos: " << t.videosFinished << " of " << request.matches
            << " finished, paying " << t.videoCoins << '\n';
    }
}

/// `json` as dump(2) writes it `depth` levels deep inside a document: each line after its first
/// indented two spaces a level (a dumped string never holds a raw line break). Names from the
/// scene files may be any bytes; the report stays valid JSON anyway.
std::string DumpedAtDepth(const nlohmann::json& json, int depth) {
    std::string text = json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    const std::string indent(static_cast<std::size_t>(2 * depth), ' ');
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        out += c;
        if (c == '\n')
            out += indent;
    }
    return out;
}

/// False once `err` says why the report could not be written. The text is what dump(2) makes of
/// {"matches": [...], "summary": {...}}, written one match at a time: a document of a thousand
/// matches held whole took more memory than the matches themselves.
bool WriteReport(const std::string& file, const nlohmann::json& summary,
                 const std::vector<match::MatchReport>& reports, std::ostream& err) {
    std::string text = "{\n  \"matches\": ";
    if (reports.empty()) {
        text += "[]";
    } else {
        text += "[\n";
        for (std::size_t i = 0; i < reports.size(); ++i) {
            text += (i == 0 ? "    " : ",\n    ") + DumpedAtDepth(ToJson(reports[i]), 2);
        }
        text += "\n  ]";
    }
    text += ",\n  \"summary\": " + DumpedAtDepth(summary, 1) + "\n}\n";
    try {
        platform::ReplaceFile(file, text);
    } catch (const std::runtime_error& e) {
        err << "crumple: cannot write the report to " << platform::Printable(e.what()) << '\n';
        return false;
    }
    return true;
}

}  // namespace

int RunSimCommand(const SimRequest& request, const std::filesystem::path& dataFolder,
                  const std::filesystem::path& assetFolder, std::ostream& out, std::ostream& err) {
    if (!request.reportFile.empty()) {
        if (auto problem =
                ReportTargetProblem(request.reportFile, platform::PrefsFileIn(dataFolder))) {
            err << "crumple: " << platform::Printable(*problem) << '\n';
            return 2;
        }
    }
    auto prefs = PrefsWithCar(request, dataFolder, err);
    if (!prefs)
        return 2;
    platform::MapLargeBlocksApart();
    platform::App app({assetFolder, request.seed}, std::move(prefs),
                      platform::Log(request.logLevel));
    app.SetPresents(false);
    match::RegisterGameComponents(app.Registry());

    std::optional<std::vector<match::MatchReport>> reports =
        PlayMatches(app, request, assetFolder, out, err);
    if (!reports)
        return 2;
    SimTotals totals = Aggregate(*reports, err);
    nlohmann::json summary = SummaryJson(request, totals, reports->size());
    if (request.matches != 1)
        PrintSummary(out, request, totals, summary);
    if (!request.reportFile.empty() && !WriteReport(request.reportFile, summary, *reports, err))
        return 1;
    // An unfinished match is an outcome of the game; a stopped one is a fault.
    return totals.stopped > 0 ? 1 : 0;
}

}  // namespace crumple::cli
