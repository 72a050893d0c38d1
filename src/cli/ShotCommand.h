#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Texture.h"

namespace crumple::platform {
class App;
class OffscreenRenderer;
}  // namespace crumple::platform

namespace crumple::cli {

/// `crumple shot`: a picture of a scene after some simulated time, rendered offscreen.
struct ShotRequest {
    std::string scene = "Arena";
    double time = 3;                ///< simulated seconds before the picture, matches on autopilot
    std::string size = "1280x720";  ///< WIDTHxHEIGHT in pixels
    std::uint64_t seed = 1;
    /// The player's car by its place in the garage, owned or not: a shot shows any car.
    int car = 0;
    /// "follow" (the main camera), "overview" or "closeup[:CAR]" (see IsCameraChoice)
    std::string camera = "follow";
    std::string out = "crumple-shot.png";
    /// Draw every box collider and wheel as a flat box; without it only those of trees that
    /// have no model of their own.
    bool colliders = false;
    /// Records the mix of the simulated time into this WAV file.
    std::string audioOut;
    /// The least level of log line written to standard error (--log-level, -v).
    platform::LogLevel logLevel = platform::LogLevel::Warning;
};

int RunShotCommand(const ShotRequest& request, const std::filesystem::path& assetFolder,
                   std::ostream& out, std::ostream& err);

/// Records the game's sound into the WAV `file` until its audio closes, making the file's
/// folder first as pictures do; false, with the reason logged, when it cannot.
bool RecordSound(platform::App& app, const std::filesystem::path& file);

/// An offscreen picture of the game: the scene with its interface drawn over it. Throws
/// RenderError when no offscreen context can be made.
std::unique_ptr<platform::OffscreenRenderer> MakeGamePicture(
    int width, int height, const std::filesystem::path& assetFolder);

/// What a script's screenshots are drawn on and read back from: an offscreen picture on the
/// desktop when asked for (none otherwise), the page's canvas in the browser.
struct ScriptPicture {
    std::unique_ptr<platform::RenderBackend> renderer;
    std::function<platform::Texture()> read;
};
ScriptPicture MakeScriptPicture(int width, int height, const std::filesystem::path& assetFolder,
                                bool offscreen);

/// Reads "1280x720"; false for anything else, or a side outside 1 to 8192 pixels.
bool ParsePictureSize(const std::string& text, int& width, int& height);

}  // namespace crumple::cli
