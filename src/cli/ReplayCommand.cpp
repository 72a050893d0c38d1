/*
 * Loads a recorded match and runs it again, either into PNG pictures and a video or in a window.
 * RunReplayCommand checks the options, reads the replay and checks that it fits this game version
 * and these assets, then StartReplay builds an app and a playback around it. That session goes to
 * DrawReplay for offscreen work or to WatchReplayInWindow. DrawReplay steps the playback frame by
 * frame and lends the app its renderer only for frames that yield a picture. A playback that falls
 * out of step ends in exit code 1.
 */
#include "cli/ReplayCommand.h"

#include <iomanip>
#include <memory>
#include <ostream>
#include <sstream>

#include "cli/AdsOption.h"
#include "cli/CommandLine.h"
#include "cli/MatchRecording.h"
#include "cli/PlayCommand.h"
#include "cli/ReplayWindow.h"
#include "cli/ShotCamera.h"
#include "cli/ShotCommand.h"
#include "cli/VideoEncoder.h"
#include "cli/WreckCars.h"
#include "match/MatchComponents.h"
#include "match/MatchReplay.h"
#include "platform/app/App.h"
#include "platform/app/replay/AssetsFingerprint.h"
#include "platform/app/replay/ReplayPlayback.h"
#include "platform/core/Printable.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderError.h"
#include "platform/render/offscreen/OffscreenRenderer.h"
#include "platform/scene/DataError.h"

namespace crumple::cli {

namespace {

/// Plays the match offscreen, drawing a picture every 1/fps s of match time between --from and
/// --to into the folder, the video or both.
int DrawReplay(const ReplayRequest& request, platform::App& app, platform::ReplayPlayback& play,
               int width, int height, const std::filesystem::path& assetFolder, std::ostream& out,
               std::ostream& err) {
    // Both live only in this function while the app outlives it, so once the loop has run the
    // backend goes back to null before returning.
    std::unique_ptr<platform::OffscreenRenderer> renderer;
    std::unique_ptr<VideoEncoder> video;
    try {
        renderer = MakeGamePicture(width, height, assetFolder);
        if (!request.video.empty())
            video = std::make_unique<VideoEncoder>(request.video, width, height,
                                                   request.framesPerSecond);
    } catch (const std::runtime_error& e) {
        err << "crumple: " << e.what() << '\n';
        return 1;
    }
    if (!request.out.empty())
        std::filesystem::create_directories(request.out);
    // The first frame spawns the cars the cameras look at.
    play.SeekFrame(std::max<std::size_t>(play.FrameAt(request.from), 1));
    if (std::string problem = PointCamera(app.CurrentScene(), request.camera); !problem.empty()) {
        err << "crumple: --camera " << request.camera << ": " << problem << '\n';
        return 1;
    }
    const double end = request.to < 0 ? play.TimeAt(play.FrameCount()) : request.to;
    const double step = 1.0 / request.framesPerSecond;
    // With --from 0 the seek above still goes to at least frame 1, so the first picture is due at
    // the time reached there if that is later.
    double next = std::max(request.from, play.TimeAt(play.NextFrame()));
    int pictures = 0;
    try {
        while (!play.Ended() && next <= end + 1e-9) {
            // Only the frames that end past the next picture's time are drawn.
            bool draw = play.TimeAt(play.NextFrame() + 1) >= next - 1e-9;
            // A null backend lets the match advance without drawing; skipped frames must still be
            // stepped, since later ones build on them.
            app.SetRenderBackend(draw ? renderer.get() : nullptr);
            // A false step without an out-of-step message is no failure: its picture is still
            // written and the loop condition decides whether to go on.
            if (!play.StepFrame() && !play.OutOfStep().empty())
                break;
            if (!draw)
                continue;
            platform::Texture picture = renderer->ReadPixels();
            // A long frame (or a pause) covers several pictures: each shows the same.
            while (next <= play.TimeAt(play.NextFrame()) + 1e-9 && next <= end + 1e-9) {
                if (!request.out.empty()) {
                    // Counts from 0 with five digits, as in frame-00000.png, so that names sort in
                    // picture order.
                    std::ostringstream name;
                    name << "frame-" << std::setw(5) << std::setfill('0') << pictures << ".png";
                    platform::WritePng(picture, std::filesystem::path(request.out) / name.str());
                }
                if (video)
                    video->Add(picture);
                ++pictures;
                // At 30 pictures a second, with `next` at 1.0 and the frame ending at 1.1, four
                // pictures are written: 1.0, 1.033, 1.067 and 1.1. The 1e-9 margins keep rounding
                // in these sums from dropping the last.
                next += step;
            }
        }
        app.SetRenderBackend(nullptr);
        // Finished inside the try, so that a runtime_error from the encoder is reported too.
        if (video)
            video->Finish();
    } catch (const std::runtime_error& e) {
        app.SetRenderBackend(nullptr);
        err << "crumple: " << e.what() << '\n';
        return 1;
    }
    // Checked after the video is finished, so the pictures drawn up to that point are kept
    // although the command fails.
    if (!play.OutOfStep().empty()) {
        err << "crumple: replay " << platform::Printable(request.file) << ": " << play.OutOfStep()
            << '\n';
        return 1;
    }
    out << "drew " << pictures << " pictures of " << platform::Printable(request.file);
    if (!request.out.empty())
        out << " into " << platform::Printable(request.out);
    if (!request.video.empty())
        out << (request.out.empty() ? " into " : " and ") << platform::Printable(request.video);
    out << '\n';
    return 0;
}

}  // namespace

ReplaySession StartReplay(platform::Replay replay, const std::filesystem::path& assetFolder,
                          platform::LogLevel logLevel) {
    // The replay plays on saved data of its own: the player's coins and choices stay as they are.
    auto prefs = platform::PrefsStore::InMemory();
    // Done while `prefs` is still held here: it moves into the app below.
    match::RestoreMatchSaves(*prefs, replay.header);
    ReplaySession session;
    session.app =
        std::make_unique<platform::App>(platform::AppSettings{assetFolder, replay.header.seed},
                                        std::move(prefs), platform::Log(logLevel));
    match::RegisterGameComponents(session.app->Registry());
    // Takes over the replay, so the header is read through `replay` before this and through
    // GetReplay() afterwards.
    session.play = std::make_unique<platform::ReplayPlayback>(*session.app, std::move(replay));
    session.play->gameEvent = [](platform::Scene& scene, const std::string& event) {
        return ReplayWreck(scene, event).value_or("nothing does '" + event + "'");
    };
    ConfigureAds(*session.app, session.play->GetReplay().header.ads);
    // Comes last, so that the match starts with the components, the event handler and the ad
    // settings in place.
    session.play->Restart();
    return session;
}

int RunReplayCommand(const ReplayRequest& request, const std::filesystem::path& assetFolder,
                     const Environment& environment, std::ostream& out, std::ostream& err) {
    int width = 0, height = 0;
    if (!ParsePictureSize(request.size, width, height)) {
        err << "crumple: --size must be WIDTHxHEIGHT in pixels (1 to 8192 each), not '"
            << request.size << "'\n";
        return 2;
    }
    if (!request.video.empty() && !VideoEncoder::Available(environment.getenv("PATH"))) {
        err << "crumple: --video needs ffmpeg, which is not installed (on Debian: "
               "sudo apt install ffmpeg); --out DIR writes the pictures instead\n";
        return 1;
    }
    // Either output alone implies drawing offscreen; --offscreen with neither has nowhere to write
    // and is refused.
    const bool offscreen = request.offscreen || !request.out.empty() || !request.video.empty();
    if (request.offscreen && request.out.empty() && request.video.empty()) {
        err << "crumple: --offscreen draws into --out DIR or --video FILE.mp4: name one\n";
        return 2;
    }
    platform::Replay replay;
    try {
        replay = platform::ReadReplayFile(request.file);
        platform::CheckReplayFits(replay, ReplayVersion(), platform::AssetsFingerprint(assetFolder),
                                  request.file);
    } catch (const platform::ReplayError& e) {
        err << "crumple: " << e.what() << '\n';
        return 1;
    }
    ReplaySession session;
    try {
        session = StartReplay(std::move(replay), assetFolder, request.logLevel);
    } catch (const platform::DataError& e) {
        err << "crumple: " << e.what() << '\n';
        return 2;
    }
    if (offscreen)
        return DrawReplay(request, *session.app, *session.play, width, height, assetFolder, out,
                          err);
    return WatchReplayInWindow(request, std::move(session), assetFolder, environment, out, err);
}

}  // namespace crumple::cli
