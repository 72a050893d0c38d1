#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/replay/ReplayFile.h"

namespace crumple::platform {
class App;
class ReplayRecorder;
}  // namespace crumple::platform

namespace crumple::cli {

/// How many replays the data folder's replays/ keeps; older ones are removed.
constexpr int KeptReplays = 20;

/// The game's version as replays carry it.
std::string ReplayVersion();

/// Keeps the replay of every match an app plays: in the data folder's replays/ (the last
/// KeptReplays of them), and in `recordFile` too when one is named. Create it after the scene
/// setups that give the player's car its device.
class MatchRecording {
public:
    MatchRecording(platform::App& app, const std::filesystem::path& assetFolder, std::uint64_t seed,
                   std::vector<std::string> ads, std::filesystem::path dataFolder,
                   std::string recordFile, std::ostream& err);
    ~MatchRecording();

    /// The match under way so far, else the last one that ended, else nothing.
    std::optional<platform::Replay> Latest() const;
    /// Writes Latest to `file`; false (after saying why on err) when there is none or it
    /// cannot be written.
    bool SaveLatest(const std::filesystem::path& file);
    /// Ends and keeps the match under way (the game is closing).
    void Finish();
    /// Notes a tool's intervention in the match (a script's wreck) for its replay to repeat.
    void Note(std::string what);

private:
    void Keep(const platform::Replay& replay);

    std::filesystem::path dataFolder_;
    std::string recordFile_;
    std::ostream& err_;
    std::unique_ptr<platform::ReplayRecorder> recorder_;
    std::optional<platform::Replay> last_;
    int kept_ = 0;
};

/// Writes `replay` into `folder` under a name that sorts by time and removes all but the newest
/// `keep` replays there; returns the file written. Throws ReplayError.
std::filesystem::path ArchiveReplay(const platform::Replay& replay,
                                    const std::filesystem::path& folder, int keep, int number);

}  // namespace crumple::cli
