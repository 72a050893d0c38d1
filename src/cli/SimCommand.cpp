#include "cli/SimCommand.h"

#include <algorithm>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "cli/AdsOption.h"
#include "cli/MatchReportJson.h"
#include "cli/ReplaceFile.h"
#include "cli/ReportTarget.h"
#include "cli/SimWorkers.h"
#include "garage/PrefsFlags.h"
#include "match/MatchComponents.h"
#include "match/MatchRunner.h"
#include "platform/app/App.h"
#include "platform/core/Printable.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/DataError.h"

namespace crumple::cli {

namespace {

std::string Seconds(double s) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(2) << s << " s";
    return text.str();
}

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

int RunSimCommand(const SimRequest& request, const std::filesystem::path& dataFolder,
                  const std::filesystem::path& assetFolder, std::ostream& out, std::ostream& err) {
    if (!request.reportFile.empty()) {
        if (auto problem =
                ReportTargetProblem(request.reportFile, platform::PrefsFileIn(dataFolder))) {
            err << "crumple: " << platform::Printable(*problem) << '\n';
            return 2;
        }
    }
    auto prefs = platform::PrefsStore::Open(platform::PrefsFileIn(dataFolder), err);
    if (request.carIndex) {
        int car = *request.carIndex;
        // The first car is always the player's; the others are theirs once bought.
        bool owned = car == 0 || garage::PrefsFlags::GetFlag(
                                     *prefs, "Car" + std::to_string(car) + "Open", false);
        if (!owned && !request.anyCar) {
            err << "crumple: --car " << car << ": you do not own car " << car
                << " yet; buy it in the garage, or add --any-car to drive it anyway\n";
            return 2;
        }
        prefs->SetInt("SelectedCarIndex", car);
    }
    platform::App app({assetFolder, request.seed}, std::move(prefs),
                      platform::Log(request.logLevel));
    match::RegisterGameComponents(app.Registry());

    match::MatchSettings settings = MatchSettingsOf(request);
    bool verbose = request.matches == 1;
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
        return 2;
    } catch (const match::CarChoiceError& e) {
        err << "crumple: --car: " << e.what() << '\n';
        return 2;
    } catch (const platform::DataError& e) {
        err << "crumple: " << platform::Printable(e.what()) << '\n';
        return 2;
    }

    int wins = 0, draws = 0, unfinished = 0, stopped = 0, placings = 0, finished = 0;
    double totalDuration = 0, longest = 0;
    long long earned = 0, dentCoins = 0, pickupsTaken = 0, playerPickups = 0, videoCoins = 0;
    long long minesLaid = 0, carsStunned = 0;
    int videosFinished = 0;
    for (const auto& r : reports) {
        dentCoins += r.dentCoins;
        minesLaid += r.minesLaid;
        carsStunned += r.carsStunned;
        for (const auto& p : r.pickups) {
            pickupsTaken += p.Total();
            playerPickups += p.player ? p.Total() : 0;
        }
        if (r.doubleReward) {
            videoCoins += r.doubleReward->paid;
            videosFinished += r.doubleReward->result == "finished" ? 1 : 0;
        }
        wins += r.won ? 1 : 0;
        draws += r.draw ? 1 : 0;
        if (!r.error.empty()) {
            ++stopped;
            err << "crumple: match " << (&r - reports.data()) + 1 << ": " << r.error << '\n';
        } else if (!r.finished) {
            ++unfinished;
        }
        if (r.finished) {
            placings += r.placing;
            ++finished;
        }
        totalDuration += r.duration;
        longest = std::max(longest, r.duration);
        earned += r.coinsAfter - r.coinsBefore;
    }
    nlohmann::json summary = {
        {"matches", request.matches},
        {"seed", request.seed},
        {"wins", wins},
        {"draws", draws},
        {"unfinished", unfinished},
        {"stoppedOnError", stopped},
        {"meanPlacing", finished ? static_cast<double>(placings) / finished : 0.0},
        {"meanDuration",
         reports.empty() ? 0.0 : totalDuration / static_cast<double>(reports.size())},
        {"longestDuration", longest},
        {"coinsEarned", earned},
        {"dentCoins", dentCoins},
        {"pickupsTaken", pickupsTaken},
        {"pickupsTakenByPlayer", playerPickups},
        {"minesLaid", minesLaid},
        {"carsStunned", carsStunned}};
    if (request.WatchesAds()) {
        summary["doubleRewardVideosFinished"] = videosFinished;
        summary["doubleRewardCoins"] = videoCoins;
    }
    if (!verbose) {
        out << "wins: " << wins << " of " << request.matches << ", draws " << draws
            << ", mean placing " << std::setprecision(3) << summary["meanPlacing"].get<double>()
            << ", unfinished " << unfinished << ", stopped on an error " << stopped << '\n'
            << "duration: mean " << Seconds(summary["meanDuration"].get<double>()) << ", longest "
            << Seconds(longest) << '\n'
            << "coins earned: " << earned << " (from dents " << dentCoins << ")\n"
            << "pickups taken: " << pickupsTaken << " (by you " << playerPickups << ")\n"
            << "weapons: mines laid " << minesLaid << ", cars stunned " << carsStunned << '\n';
        if (request.WatchesAds()) {
            out << "double-reward videos: " << videosFinished << " of " << request.matches
                << " finished, paying " << videoCoins << '\n';
        }
    }
    if (!request.reportFile.empty()) {
        nlohmann::json report = {{"summary", summary}, {"matches", nlohmann::json::array()}};
        for (const auto& r : reports)
            report["matches"].push_back(ToJson(r));
        try {
            // Names from the scene files may be any bytes; the report stays valid JSON anyway.
            ReplaceFile(
                request.reportFile,
                report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + '\n');
        } catch (const std::runtime_error& e) {
            err << "crumple: cannot write the report to " << platform::Printable(e.what()) << '\n';
            return 1;
        }
    }
    // An unfinished match is an outcome of the game; a stopped one is a fault.
    return stopped > 0 ? 1 : 0;
}

}  // namespace crumple::cli
