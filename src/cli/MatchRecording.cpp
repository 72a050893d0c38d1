/*
 * Hooks a ReplayRecorder into the app and keeps the replays it hands to the finished hook: in
 * memory as last_, as a numbered file under the data folder, and in recordFile_ when that is set.
 * A request for the latest replay prefers the recorder's current one and falls back to last_. A
 * ReplayError from a write is caught inside the class and reported on err_, while ArchiveReplay
 * itself lets it through to its caller.
 */
#include "cli/MatchRecording.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <vector>

#include "match/MatchReplay.h"
#include "platform/app/App.h"
#include "platform/app/replay/AssetsFingerprint.h"
#include "platform/app/replay/ReplayRecorder.h"
#include "platform/core/Printable.h"

namespace crumple::cli {

namespace {

std::string Stamp(const char* format, bool utc) {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm when{};
    if (utc)
        gmtime_r(&now, &when);
    else
        localtime_r(&now, &when);
    std::ostringstream text;
    text << std::put_time(&when, format);
    return text.str();
}

}  // namespace

std::string ReplayVersion() {
    return CRUMPLE_VERSION;
}

MatchRecording::MatchRecording(platform::App& app, const std::filesystem::path& assetFolder,
                               std::uint64_t seed, std::vector<std::string> ads,
                               std::filesystem::path dataFolder, std::string recordFile,
                               std::ostream& err)
    : dataFolder_(std::move(dataFolder)), recordFile_(std::move(recordFile)), err_(err) {
    platform::ReplayHeader base;
    base.version = ReplayVersion();
    base.assets = platform::AssetsFingerprint(assetFolder);
    base.seed = seed;
    base.ads = std::move(ads);
    platform::RecorderHooks hooks;
    hooks.records = match::IsMatchScene;
    hooks.describe = [](platform::Scene& scene, platform::ReplayHeader& header) {
        match::DescribeMatch(scene, header);
        header.recorded = Stamp("%Y-%m-%dT%H:%M:%SZ", true);
    };
    // The hook holds this, so the object must stay at one address while the recorder can call
    // back.
    hooks.finished = [this](const platform::Replay& replay) { Keep(replay); };
    recorder_ = std::make_unique<platform::ReplayRecorder>(app, std::move(base), std::move(hooks));
}

// Defined here because the header only forward-declares ReplayRecorder, and unique_ptr needs the
// complete type to delete it.
MatchRecording::~MatchRecording() = default;

std::optional<platform::Replay> MatchRecording::Latest() const {
    if (auto current = recorder_->Current())
        return current;
    return last_;
}

bool MatchRecording::SaveLatest(const std::filesystem::path& file) {
    std::optional<platform::Replay> replay = Latest();
    if (!replay) {
        err_ << "crumple: no match has been played yet: there is no replay to save\n";
        return false;
    }
    try {
        platform::WriteReplayFile(*replay, file);
        return true;
    } catch (const platform::ReplayError& e) {
        err_ << "crumple: " << e.what() << '\n';
        return false;
    }
}

void MatchRecording::Finish() {
    recorder_->Finish();
}

void MatchRecording::Note(std::string what) {
    recorder_->Note(std::move(what));
}

void MatchRecording::Keep(const platform::Replay& replay) {
    // Set before the files are written, so that Latest still has the match when a write fails.
    last_ = replay;
    try {
        // The counter keeps names apart when two matches of one run are archived within the same
        // second.
        ArchiveReplay(replay, dataFolder_ / "replays", KeptReplays, ++kept_);
        if (!recordFile_.empty())
            platform::WriteReplayFile(replay, recordFile_);
    } catch (const platform::ReplayError& e) {
        err_ << "crumple: " << e.what() << '\n';
    }
}

std::filesystem::path ArchiveReplay(const platform::Replay& replay,
                                    const std::filesystem::path& folder, int keep, int number) {
    std::filesystem::path file = folder / ("crumple-" + Stamp("%Y%m%d-%H%M%S", false) + "-" +
                                           std::to_string(number) + ".replay");
    platform::WriteReplayFile(replay, file);
    std::vector<std::filesystem::path> kept;
    // With an error code, a folder that cannot be opened lists as empty, and an old replay that
    // cannot be removed is passed over.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".replay")
            kept.push_back(entry.path());
    }
    // Names start with their time, so the oldest sort first; a clock set back may keep one
    // more than it should, never lose the one just written.
    std::sort(kept.begin(), kept.end());
    std::erase(kept, file);
    // The new file is out of the list, so keep - 1 others may stay. With keep 20 and 22 others, i
    // + 20 < 23 holds for i = 0, 1 and 2, which leaves 19 and the new one. Adding keep to i, not
    // subtracting it from the size, avoids unsigned wraparound when there are few files. keep must
    // be at least 1.
    for (std::size_t i = 0; i + static_cast<std::size_t>(keep) < kept.size() + 1; ++i)
        std::filesystem::remove(kept[i], error);
    return file;
}

}  // namespace crumple::cli
