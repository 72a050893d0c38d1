#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/core/Log.h"

namespace crumple::platform {
class App;
class ReplayPlayback;
struct Replay;
}  // namespace crumple::platform

namespace crumple::cli {

struct Environment;

/// `crumple replay FILE`: a recorded match again, in a window with a free camera, or drawn
/// offscreen into pictures or a video.
struct ReplayRequest {
    std::string file;
    bool offscreen = false;  ///< draws without a window (needs --out or --video)
    std::string out;         ///< folder of PNG pictures, one per video frame
    std::string video;       ///< MP4 file, encoded by ffmpeg
    std::string size = "1280x720";
    std::string camera = "follow";  ///< as `shot --camera`
    double from = 0;                ///< match seconds where the pictures start
    double to = -1;                 ///< match seconds where they end; negative: the end
    int framesPerSecond = 30;
    platform::LogLevel logLevel = platform::LogLevel::Warning;
};

/// A replay ready to play: its own app, on saved data of its own, with the recorded scene
/// loaded.
struct ReplaySession {
    std::unique_ptr<platform::App> app;
    std::unique_ptr<platform::ReplayPlayback> play;
};
/// Throws DataError for broken game data.
ReplaySession StartReplay(platform::Replay replay, const std::filesystem::path& assetFolder,
                          platform::LogLevel logLevel);

int RunReplayCommand(const ReplayRequest& request, const std::filesystem::path& assetFolder,
                     const Environment& environment, std::ostream& out, std::ostream& err);

}  // namespace crumple::cli
