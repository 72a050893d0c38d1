#include "cli/PlayCommand.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "cli/AdsOption.h"
#include "cli/CommandLine.h"
#include "cli/MatchRecording.h"
#include "cli/PlaySeed.h"
#include "cli/ReplayCommand.h"
#include "cli/ReplayWindow.h"
#include "cli/ScriptCommand.h"
#include "cli/ShotCommand.h"
#include "match/MatchComponents.h"
#include "match/MatchReplay.h"
#include "platform/app/AnalyticsSink.h"
#include "platform/app/App.h"
#include "platform/app/ColliderView.h"
#include "platform/app/FrameLoop.h"
#include "platform/app/InputSystem.h"
#include "platform/app/PlayerSettings.h"
#include "platform/app/ProcessLauncher.h"
#include "platform/app/Settings.h"
#include "platform/app/replay/ReplayPlayback.h"
#include "platform/core/HeapRelease.h"
#include "platform/core/Printable.h"
#include "platform/input/CombinedDevice.h"
#include "platform/input/GamepadDevice.h"
#include "platform/input/InputState.h"
#include "platform/input/KeyboardDevice.h"
#include "platform/input/sdl/SdlInputBackend.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderError.h"
#include "platform/render/window/SdlWindow.h"
#include "platform/scene/DataError.h"
#include "platform/ui/Button.h"
#include "platform/ui/TouchDriveControls.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/imgui/ImGuiPainter.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "shell/PauseMenu.h"

namespace crumple::cli {

namespace {

/// The player's car takes the keyboard (with the settings' keys), any pad and the on-screen
/// controls at once, all read from the one input state the window fills.
std::unique_ptr<platform::InputDevice> PlayerControls(const platform::InputState& input) {
    // The combined device owns the three others, and the caller owns the combined one.
    auto combined = std::make_unique<platform::CombinedDevice>();
    combined->Add(std::make_unique<platform::KeyboardDevice>(input.keys, input.bindings));
    combined->Add(std::make_unique<platform::GamepadDevice>(input.gamepads));
    combined->Add(std::make_unique<platform::TouchControlsDevice>());
    return combined;
}

/// Hides the on-screen driving buttons unless they are wanted, at the size the settings ask;
/// the rest of the HUD they may sit in stays.
void ShowTouchControls(platform::Scene& scene, bool show, float size) {
    auto* controls = scene.FindObjectOfType<platform::TouchDriveControls>();
    if (!controls)
        return;
    controls->SetSize(size);
    for (const auto* button : {&controls->steerLeft, &controls->steerRight, &controls->throttle,
                               &controls->brake, &controls->handbrake, &controls->nitro}) {
        if (platform::Button* b = button->Get())
            b->Object().SetActive(show);
    }
}

/// Lets big crashes shake the scene's follow camera, or not, as the player chose.
void AllowCameraShake(platform::Scene& scene, bool allow) {
    if (auto* camera = scene.FindObjectOfType<platform::FollowCamera>())
        camera->shakeEnabled = allow;
}

/// Plays through the sound card (silent, after a warning, without one), or records into `file`
/// when one is named; false when that recording cannot be made.
bool OpenAudio(platform::App& app, const std::string& file) {
    // The two outputs exclude each other: while recording to a file, no sound card is opened.
    if (!file.empty())
        return RecordSound(app, file);
    app.Audio().OpenSoundCard(app.GetLog());
    return true;
}

/// screenshots/crumple-20261223-091500-3.png: sorted by time, never overwriting.
std::filesystem::path ScreenshotFile(const std::filesystem::path& dataFolder, int number) {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    std::ostringstream name;
    // The time has a resolution of one second, so the running number keeps apart two pictures
    // taken within the same second: they end in -2.png and -3.png, for example.
    name << "crumple-" << std::put_time(&local, "%Y%m%d-%H%M%S") << "-" << number << ".png";
    return dataFolder / "screenshots" / name.str();
}

}  // namespace

std::unique_ptr<platform::PlayerSettings> ReadSettings(const Environment& environment,
                                                       platform::Log& log) {
    auto file = platform::DefaultSettingsFile(environment.getenv("XDG_CONFIG_HOME"),
                                              environment.getenv("HOME"));
    auto settings = std::make_unique<platform::PlayerSettings>(
        file ? platform::LoadSettings(*file, log) : platform::Settings{}, file, log);
#ifdef __EMSCRIPTEN__
    // A page's size is the browser's; it has no fullscreen of its own either.
    settings->windowModes = false;
#endif
    return settings;
}

void ApplyVolumes(platform::App& app, const platform::Settings& settings) {
    app.Audio().mixer.masterVolume = settings.masterVolume;
    app.Audio().mixer.musicVolume = settings.musicVolume;
    app.Audio().mixer.effectsVolume = settings.effectsVolume;
}

bool HasDisplay(const Environment& environment) {
#ifdef __EMSCRIPTEN__
    // A page always has its canvas.
    (void)environment;
    return true;
#endif
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = environment.getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

namespace {

/// The game in a window, one frame per call: the desktop loops over it, the browser calls it on
/// each animation frame.
class WindowGame final : public platform::FrameSource {
public:
    WindowGame(const PlayRequest& request, std::filesystem::path dataFolder,
               std::unique_ptr<platform::App> app, std::unique_ptr<platform::SdlWindow> screen,
               std::unique_ptr<platform::InputState> input,
               std::unique_ptr<platform::PlayerSettings> settings,
               std::unique_ptr<MatchRecording> recording, std::filesystem::path assetFolder,
               std::ostream& out, std::ostream& err)
        : colliders_(request.colliders),
          touchControlsAsked_(request.touchControls),
          dataFolder_(std::move(dataFolder)),
          settings_(std::move(settings)),
          app_(std::move(app)),
          screen_(std::move(screen)),
          input_(std::move(input)),
          inputBackend_(*input_),
          frameTime_(request.frameTime),
          recording_(std::move(recording)),
          assetFolder_(std::move(assetFolder)),
          out_(out),
          err_(err) {
        // The command line chose the window; the options screen's changes move it from there.
        windowApplied_ = settings_->Current();
        settings_->SetApply([this](const platform::Settings& s) { Apply(s); });
    }

    bool Frame() override {
#ifndef __EMSCRIPTEN__
        // The match waits under its menu while its replay plays in the window.
        if (watching_) {
            if (!watching_->Frame()) {
                watching_.reset();
                app_->SetRenderBackend(screen_.get());
                last_ = Clock::now();
            }
            return true;
        }
#endif
        platform::App& app = *app_;
        platform::InputState& input = *input_;
        if (screen_->Poll(inputBackend_).quit || app.QuitRequested())
            return false;
        inputBackend_.BeginFrame();
        if (&app.CurrentScene() != viewed_) {
            platform::ShowColliders(app.CurrentScene(), colliders_);
            ShowTouchControls(app.CurrentScene(), touchControls_, touchSize_);
            AllowCameraShake(app.CurrentScene(), settings_->Current().cameraShake);
            viewed_ = &app.CurrentScene();
        }
        if (auto* ui = app.CurrentScene().GetSystem<platform::UiSystem>()) {
            platform::Vec2 pixels{static_cast<float>(screen_->Width()),
                                  static_cast<float>(screen_->Height())};
            if (!(ui->ScreenSize() == pixels)) {
                ui->SetScreenSize(pixels);
                ui->Layout();
            }
            ui->HandleInput(input);
        }
        // A scene with a pause menu pauses on Esc itself; elsewhere Esc leaves the game, unless
        // a panel took it to go back (closing the garage's shop).
        if (input.WasPressed(platform::InputAction::Pause) &&
            !app.CurrentScene().FindObjectOfType<shell::PauseMenu>())
            return false;
        auto now = Clock::now();
        // A long stall (a dragged window, a breakpoint, a hidden tab) must not turn into one
        // huge step.
        float seconds =
            frameTime_.value_or(std::min(std::chrono::duration<float>(now - last_).count(), 0.1f));
        last_ = now;
        app.Frame(FrameTicks(seconds));
        if (app.TakeReplayRequest())
            Watch();
        if (input.WasPressed(platform::InputAction::Screenshot)) {
            auto file = ScreenshotFile(dataFolder_, ++screenshots_);
            try {
                platform::WritePng(screen_->ReadPixels(), file);
                out_ << "saved " << platform::Printable(file.string()) << '\n';
            } catch (const platform::RenderError& e) {
                err_ << "crumple: " << e.what() << '\n';
            }
            // A picture of a match comes with the match, to watch what led to it.
            if (match::IsMatchScene(app.CurrentScene())) {
                auto replay = file;
                if (recording_->SaveLatest(replay.replace_extension(".replay")))
                    out_ << "saved " << platform::Printable(replay.string()) << '\n';
            }
        }
        screen_->Present();
        return true;
    }

    int Finish() override {
        recording_->Finish();
        app_->SetRenderBackend(nullptr);
        app_->Audio().Close(app_->GetLog());
        return 0;
    }

private:
    using Clock = std::chrono::steady_clock;

    /// Puts the settings to work at once: sound, keys, touch controls, shadows and the window.
    void Apply(const platform::Settings& s) {
        ApplyVolumes(*app_, s);
        input_->bindings = s.keys;
        touchControls_ = touchControlsAsked_ || s.touchControls || inputBackend_.HasTouchScreen();
        touchSize_ = s.touchControlsSize;
        ShowTouchControls(app_->CurrentScene(), touchControls_, touchSize_);
        AllowCameraShake(app_->CurrentScene(), s.cameraShake);
        screen_->SetShadowMaps(s.graphicsQuality != "low");
        const platform::Settings& was = windowApplied_;
        if (s.fullscreen != was.fullscreen || s.width != was.width || s.height != was.height) {
            screen_->SetMode(s.fullscreen, s.width, s.height);
            windowApplied_ = s;
        }
    }

    /// Shows the replay of the match so far in the window, from its start.
    void Watch() {
#ifndef __EMSCRIPTEN__
        std::optional<platform::Replay> replay = recording_->Latest();
        if (!replay)
            return;
        try {
            watching_ = ReplayViewer(
                StartReplay(std::move(*replay), assetFolder_, platform::LogLevel::Warning),
                *screen_, err_);
        } catch (const platform::DataError& e) {
            err_ << "crumple: cannot replay the match: " << e.what() << '\n';
        }
#endif
    }

    /// The frame's time in whole 1/600 s, the rest carried to the next frame: the times a
    /// replay stores in a byte or two, with the clock never drifting from the wall's.
    float FrameTicks(float seconds) {
        constexpr float TicksPerSecond = 600;
        float ticks = std::floor((seconds + carried_) * TicksPerSecond);
        carried_ = seconds + carried_ - ticks / TicksPerSecond;
        return ticks / TicksPerSecond;
    }

    bool colliders_;
    bool touchControlsAsked_;
    std::filesystem::path dataFolder_;
    // Before the game: its scenes reach the settings until they close.
    std::unique_ptr<platform::PlayerSettings> settings_;
    std::unique_ptr<platform::App> app_;
    std::unique_ptr<platform::SdlWindow> screen_;
    std::unique_ptr<platform::InputState> input_;
    platform::SdlInputBackend inputBackend_;
    bool touchControls_ = false;
    float touchSize_ = 1;
    platform::Settings windowApplied_;
    std::optional<float> frameTime_;
    std::unique_ptr<MatchRecording> recording_;
    std::filesystem::path assetFolder_;
    std::unique_ptr<platform::FrameSource> watching_;
    std::ostream& out_;
    std::ostream& err_;
    Clock::time_point last_ = Clock::now();
    float carried_ = 0;
    int screenshots_ = 0;
    const platform::Scene* viewed_ = nullptr;
};

}  // namespace

int RunPlayCommand(const PlayRequest& request, const std::filesystem::path& dataFolder,
                   const std::filesystem::path& assetFolder, const Environment& environment,
                   std::ostream& out, std::ostream& err) {
    platform::KeepFreedHeapTop();
    if (!request.script.empty())
        return RunScriptCommand(request, dataFolder, assetFolder, environment, out, err);
    platform::WindowSettings window;
    if (!request.size.empty() && !ParsePictureSize(request.size, window.width, window.height)) {
        err << "crumple: --size must be WIDTHxHEIGHT in pixels, not '" << request.size << "'\n";
        return 2;
    }
    auto cannotOpen = [&err](const std::string& why) {
        err << "crumple: cannot open a window (" << why
            << "); play headless with `crumple sim` or take a picture with `crumple shot`\n";
        return 1;
    };
    if (!HasDisplay(environment))
        return cannotOpen("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");

    platform::Log log(request.logLevel);
    std::uint64_t seed = ChoosePlaySeed(request, ClockSeed, log);
    auto prefs = platform::PrefsStore::Open(platform::PrefsFileIn(dataFolder), err);
    auto game = std::make_unique<platform::App>(platform::AppSettings{assetFolder, seed},
                                                std::move(prefs), log);
    platform::App& app = *game;
    app.SetAnalytics(std::make_unique<platform::JsonlAnalyticsSink>(dataFolder / "analytics.jsonl",
                                                                    app.GetLog()));
    app.SetLauncher(std::make_unique<platform::SpawnLauncher>());
    match::RegisterGameComponents(app.Registry());
    std::unique_ptr<platform::PlayerSettings> player = ReadSettings(environment, app.GetLog());
    const platform::Settings& settings = player->Current();
    if (request.size.empty()) {
        window.width = settings.width;
        window.height = settings.height;
    }
    window.fullscreen = request.fullscreen || settings.fullscreen;
    window.vsync = request.vsync && settings.vsync;

    std::unique_ptr<platform::SdlWindow> screen;
    try {
        screen = std::make_unique<platform::SdlWindow>(window);
    } catch (const platform::RenderError& e) {
        return cannotOpen(e.what());
    }
    screen->SetOverlay(std::make_unique<platform::ImGuiPainter>(assetFolder));
    // The shadow map halves a software GL's frame rate: unless the player chose, it draws low.
    player->DefaultGraphicsQuality(screen->DrawsInSoftware() ? "low" : "high");
    screen->SetShadowMaps(settings.graphicsQuality != "low");
    // On the heap: in the browser the frames run after this function has given up its stack.
    auto input = std::make_unique<platform::InputState>();
    input->bindings = settings.keys;

    ApplyVolumes(app, settings);
    if (!OpenAudio(app, request.audioOut))
        return 1;
    app.AddSceneSetup([&input = *input, &player = *player](platform::Scene& scene) {
        scene.AddSystem<platform::InputSystem>(input);
        scene.AddSystem<platform::SettingsSystem>(player);
        if (auto* registry = platform::VehicleRegistry::Of(scene))
            registry->SetPlayerInput(PlayerControls(input));
    });
    auto recording = std::make_unique<MatchRecording>(app, assetFolder, seed, request.ads,
                                                      dataFolder, request.record, err);
    app.SetRenderBackend(screen.get());
    try {
        ConfigureAds(app, request.ads);
        app.LoadSceneNow(request.scene);
    } catch (const platform::DataError& e) {
        app.SetRenderBackend(nullptr);
        app.Audio().Close(app.GetLog());
        err << "crumple: " << e.what() << '\n';
        return 2;
    }
    return platform::RunFrames(std::make_unique<WindowGame>(
        request, dataFolder, std::move(game), std::move(screen), std::move(input),
        std::move(player), std::move(recording), assetFolder, out, err));
}

}  // namespace crumple::cli
