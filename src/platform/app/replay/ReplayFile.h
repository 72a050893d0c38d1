#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app/replay/ReplayTape.h"

namespace crumple::platform {

/// What a replay must match before it plays: the same game and data, the same scene, random
/// stream, clock and saved choices as the recorded match found.
struct ReplayHeader {
    std::string version;  ///< the game's version string
    std::string assets;   ///< fingerprint of the game's data files (AssetsFingerprint)
    std::string scene;
    std::uint64_t seed = 0;
    std::uint64_t sceneStream = 0;  ///< the scene load's random stream (App::CurrentSceneStream)
    double clockTime = 0;           ///< the clock's scaled time when the scene loaded (s)
    double clockFixedTime = 0;      ///< how far physics had stepped by then (s)
    /// The saved values the match reads (the car, its paint, the coins), restored into the
    /// replay's own saved data.
    std::map<std::string, int> saved;
    /// The run's changes to the simulated ad networks (`--ads`), whose videos pay in the match.
    std::vector<std::string> ads;
    std::string car;       ///< the player's car model, for people reading the file
    std::string recorded;  ///< UTC time of the recording, ISO 8601
};

struct Replay {
    ReplayHeader header;
    ReplayTape tape;
};

/// A replay file that cannot be played; the message names the file and says why.
class ReplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The file: one line of JSON (the header, the stream's size and MD5), then the stream.
std::string ReplayFileText(const Replay& replay);
/// Writes the file whole or not at all (a temporary file renamed into place); throws
/// ReplayError when it cannot.
void WriteReplayFile(const Replay& replay, const std::filesystem::path& file);
/// Reads and checks a file; throws ReplayError for one that is missing, damaged or not a replay.
Replay ReadReplayFile(const std::filesystem::path& file);
/// Parses the text of a file read as `name`; throws ReplayError as ReadReplayFile does.
Replay ParseReplay(const std::string& text, const std::string& name);
/// Throws ReplayError unless `replay` was recorded by this version of the game on these data
/// files: another version would play another match.
void CheckReplayFits(const Replay& replay, const std::string& version, const std::string& assets,
                     const std::string& name);

}  // namespace crumple::platform
