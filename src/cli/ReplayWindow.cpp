/*
 * Shows a recorded match in a window and lets the keyboard pause it, change its speed, seek and
 * switch cameras. WatchReplayInWindow opens a window for the viewer, while ReplayViewer uses one
 * the caller owns; both step one frame before building ReplayWindowGame, because its constructor
 * points the camera. Each Frame call reads the keys, turns elapsed wall time into match time,
 * plays the recorded frames that fit, redraws the scene when none was played, and presents it.
 */
#include "cli/ReplayWindow.h"

#include <algorithm>
#include <chrono>
#include <ostream>

#include "cli/PlayCommand.h"
#include "cli/ReplayCommand.h"
#include "cli/ShotCamera.h"
#include "cli/ShotCommand.h"
#include "combat/CloseUpCamera.h"
#include "match/GameController.h"
#include "platform/app/App.h"
#include "platform/app/FrameLoop.h"
#include "platform/app/replay/ReplayPlayback.h"
#include "platform/input/InputState.h"
#include "platform/input/sdl/SdlInputBackend.h"
#include "platform/render/RenderError.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/window/SdlWindow.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/imgui/ImGuiPainter.h"

namespace crumple::cli {

namespace {

constexpr double SeekSeconds = 5;
// Powers of two, so doubling and halving from 1 land exactly on both limits, three presses each
// way.
constexpr float SlowestSpeed = 0.125f, FastestSpeed = 8;
/// Frames played at most per drawn frame, so that a long pause in the recording passes quickly
/// without freezing the window.
constexpr int MostFramesAtOnce = 2000;

// The member order matters: `owned_` comes first and so is destroyed last, after the app that
// draws into it, and `input_` precedes `backend_`, which is built on it. `screen_` points at the
// window in use, owned or not; when not owned, the window must outlive this object.
class ReplayWindowGame final : public platform::FrameSource {
public:
    /// `owned` is the window when the viewer has one of its own, else null.
    ReplayWindowGame(ReplaySession session, platform::SdlWindow& screen,
                     std::unique_ptr<platform::SdlWindow> owned, std::string camera,
                     std::ostream& err)
        : owned_(std::move(owned)),
          app_(std::move(session.app)),
          play_(std::move(session.play)),
          screen_(&screen),
          input_(std::make_unique<platform::InputState>()),
          backend_(*input_),
          camera_(std::move(camera)),
          err_(err) {
        Point();
    }

    bool Frame() override {
        if (screen_->Poll(backend_).quit)
            return false;
        backend_.BeginFrame();
        const platform::KeyboardState& keys = input_->keys;
        using platform::Key;
        if (keys.WasPressed(Key::Escape))
            return false;
        if (keys.WasPressed(Key::Space))
            paused_ = !paused_;
        if (keys.WasPressed(Key::Up))
            speed_ = std::min(speed_ * 2, FastestSpeed);
        if (keys.WasPressed(Key::Down))
            speed_ = std::max(speed_ / 2, SlowestSpeed);
        auto now = Clock::now();
        // Capped at 0.1 s, so after a 2 s stall the match moves on by 0.1 s times the speed
        // instead of leaping.
        double wall = std::min(std::chrono::duration<double>(now - last_).count(), 0.1);
        last_ = now;
        if (keys.WasPressed(Key::Right) || keys.WasPressed(Key::Left) ||
            keys.WasPressed(Key::Num0)) {
            double here = play_->TimeAt(play_->NextFrame());
            // When pressed together, 0 wins over Right, and Right over Left. At 12 s Right seeks
            // 17 s; at 3 s Left gives -2, which is raised to 0.
            double to = keys.WasPressed(Key::Num0)    ? 0
                        : keys.WasPressed(Key::Right) ? here + SeekSeconds
                                                      : here - SeekSeconds;
            Seek(std::max(to, 0.0));
        }
        bool played = false;
        if (keys.WasPressed(Key::N) && paused_) {
            Draw(true);
            played = play_->StepPhysics();
        } else if (!paused_) {
            played = PlayFor(wall * speed_);
        }
        if (keys.WasPressed(Key::F))
            camera_ = "follow";
        if (keys.WasPressed(Key::O))
            camera_ = "overview";
        if (keys.WasPressed(Key::C))
            camera_ = NextCloseUp();
        if (keys.WasPressed(Key::F) || keys.WasPressed(Key::O) || keys.WasPressed(Key::C))
            Point();
        // While paused, or at a slow speed with too little time saved up for a frame, the scene is
        // drawn again so that camera changes still show.
        if (!played)
            Redraw();
        if (!play_->OutOfStep().empty() && !told_) {
            err_ << "crumple: " << play_->OutOfStep() << '\n';
            told_ = true;
        }
        screen_->Present();
        return true;
    }

    int Finish() override {
        app_->SetRenderBackend(nullptr);
        return play_->OutOfStep().empty() ? 0 : 1;
    }

private:
    using Clock = std::chrono::steady_clock;

    /// Plays the frames that fit in `seconds` of match time, drawing only the last.
    bool PlayFor(double seconds) {
        // Time too short for a frame is carried over. With frames of 0.02 s and a budget of 0.05
        // s, two are played and 0.01 s is left; at speed 0.125 a call after 0.016 s adds only
        // 0.002 s, so a frame needs about ten calls.
        budget_ += seconds;
        // Counts first and plays afterwards, so that the last frame, the one to draw, is known in
        // advance.
        int frames = 0;
        std::size_t at = play_->NextFrame();
        while (at + frames < play_->FrameCount() && frames < MostFramesAtOnce) {
            double cost = play_->TimeAt(at + frames + 1) - play_->TimeAt(at + frames);
            if (cost > budget_)
                break;
            budget_ -= cost;
            ++frames;
        }
        for (int i = 0; i < frames; ++i) {
            Draw(i == frames - 1);
            if (!play_->StepFrame())
                break;
        }
        // At the end, time would otherwise pile up with no frame to use it.
        if (play_->Ended())
            budget_ = 0;
        return frames > 0;
    }

    void Seek(double seconds) {
        // Frames passed over while seeking are not drawn; the next Draw gives the window back.
        // Leftover time belongs to the old position and is dropped, and the camera is pointed anew
        // in the scene the seek leaves.
        app_->SetRenderBackend(nullptr);
        play_->SeekFrame(play_->FrameAt(seconds));
        budget_ = 0;
        Point();
    }

    void Draw(bool draw) { app_->SetRenderBackend(draw ? screen_ : nullptr); }

    void Redraw() {
        Draw(true);
        // A close-up moves its camera late in a frame, and no frame runs while paused; it moves
        // nothing but the camera.
        if (auto* closeUp = app_->CurrentScene().FindObjectOfType<combat::CloseUpCamera>())
            closeUp->OnLateFrame();
        if (auto* render = platform::RenderSystem::Of(app_->CurrentScene()))
            render->Render();
    }

    void Point() {
        // A camera that cannot be pointed falls back to follow and stays there, unlike in
        // DrawReplay, which ends the command with the message.
        if (std::string problem = PointCamera(app_->CurrentScene(), camera_); !problem.empty()) {
            camera_ = "follow";
            PointCamera(app_->CurrentScene(), camera_);
        }
    }

    /// closeup (your car), then closeup:1 to closeup:N down the roster, then yours again.
    std::string NextCloseUp() {
        // Without a referee no cars are counted, and C stays on closeup. With two targets it goes
        // closeup, closeup:1, closeup:2, closeup.
        const auto* referee = match::GameController::Instance();
        int cars = referee ? static_cast<int>(referee->targets.size()) : 0;
        if (camera_ == "closeup")
            return cars > 0 ? "closeup:1" : "closeup";
        if (camera_.starts_with("closeup:")) {
            int n = std::stoi(camera_.substr(8));
            return n < cars ? "closeup:" + std::to_string(n + 1) : "closeup";
        }
        return "closeup";
    }

    std::unique_ptr<platform::SdlWindow> owned_;
    std::unique_ptr<platform::App> app_;
    std::unique_ptr<platform::ReplayPlayback> play_;
    platform::SdlWindow* screen_;
    std::unique_ptr<platform::InputState> input_;
    platform::SdlInputBackend backend_;
    std::string camera_;
    std::ostream& err_;
    Clock::time_point last_ = Clock::now();
    double budget_ = 0;
    float speed_ = 1;
    bool paused_ = false;
    bool told_ = false;
};

constexpr const char* KeysHelp =
    "Space pause, Up/Down speed, Left/Right seek 5 s, 0 start, N one physics step, F follow, O "
    "overview, C close-ups, Esc close\n";

}  // namespace

std::unique_ptr<platform::FrameSource> ReplayViewer(ReplaySession session,
                                                    platform::SdlWindow& screen,
                                                    std::ostream& err) {
    // The first frame spawns the cars the cameras look at.
    session.play->StepFrame();
    return std::make_unique<ReplayWindowGame>(std::move(session), screen, nullptr, "follow", err);
}

int WatchReplayInWindow(const ReplayRequest& request, ReplaySession session,
                        const std::filesystem::path& assetFolder, const Environment& environment,
                        std::ostream& out, std::ostream& err) {
    if (!HasDisplay(environment)) {
        err << "crumple: cannot open a window (no display: neither DISPLAY nor WAYLAND_DISPLAY "
               "is set); draw the replay with --offscreen --out DIR or --video FILE.mp4\n";
        return 1;
    }
    platform::WindowSettings window;
    // The result can be ignored: RunReplayCommand has refused a bad size before it gets here.
    ParsePictureSize(request.size, window.width, window.height);
    std::unique_ptr<platform::SdlWindow> screen;
    try {
        screen = std::make_unique<platform::SdlWindow>(window);
    } catch (const platform::RenderError& e) {
        err << "crumple: cannot open a window (" << e.what() << ")\n";
        return 1;
    }
    screen->SetOverlay(std::make_unique<platform::ImGuiPainter>(assetFolder));
    out << KeysHelp;
    session.play->StepFrame();
    // The window is handed over twice: as the reference to draw on and as the owner that closes it
    // with the game.
    platform::SdlWindow& shown = *screen;
    auto game = std::make_unique<ReplayWindowGame>(std::move(session), shown, std::move(screen),
                                                   request.camera, err);
    return platform::RunFrames(std::move(game));
}

}  // namespace crumple::cli
