#include "cli/PlayCommand.h"

#include <chrono>
#include <ctime>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "cli/AdsOption.h"
#include "cli/CommandLine.h"
#include "cli/PlaySeed.h"
#include "cli/ScriptCommand.h"
#include "cli/ShotCommand.h"
#include "match/MatchComponents.h"
#include "platform/app/AnalyticsSink.h"
#include "platform/app/App.h"
#include "platform/app/ColliderView.h"
#include "platform/app/InputSystem.h"
#include "platform/app/ProcessLauncher.h"
#include "platform/app/Settings.h"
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
#include "platform/vehicle/VehicleRegistry.h"
#include "shell/PauseMenu.h"

namespace crumple::cli {

namespace {

/// The player's car takes the keyboard (with the settings' keys), any pad and the on-screen
/// controls at once, all read from the one input state the window fills.
std::unique_ptr<platform::InputDevice> PlayerControls(const platform::InputState& input) {
    auto combined = std::make_unique<platform::CombinedDevice>();
    combined->Add(std::make_unique<platform::KeyboardDevice>(input.keys, input.bindings));
    combined->Add(std::make_unique<platform::GamepadDevice>(input.gamepads));
    combined->Add(std::make_unique<platform::TouchControlsDevice>());
    return combined;
}

/// Hides the on-screen driving buttons unless they are wanted; the rest of the HUD they may sit
/// in stays.
void ShowTouchControls(platform::Scene& scene, bool show) {
    auto* controls = scene.FindObjectOfType<platform::TouchDriveControls>();
    if (!controls)
        return;
    for (const auto* button : {&controls->steerLeft, &controls->steerRight, &controls->throttle,
                               &controls->brake, &controls->handbrake, &controls->nitro}) {
        if (platform::Button* b = button->Get())
            b->Object().SetActive(show);
    }
}

/// Plays through the sound card (silent, after a warning, without one), or records into `file`
/// when one is named; false when that recording cannot be made.
bool OpenAudio(platform::App& app, const std::string& file) {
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
    name << "crumple-" << std::put_time(&local, "%Y%m%d-%H%M%S") << "-" << number << ".png";
    return dataFolder / "screenshots" / name.str();
}

}  // namespace

platform::Settings ReadSettings(const Environment& environment, platform::Log& log) {
    auto file = platform::DefaultSettingsFile(environment.getenv("XDG_CONFIG_HOME"),
                                              environment.getenv("HOME"));
    return file ? platform::LoadSettings(*file, log) : platform::Settings{};
}

void ApplyVolumes(platform::App& app, const platform::Settings& settings) {
    app.Audio().mixer.masterVolume = settings.masterVolume;
    app.Audio().mixer.musicVolume = settings.musicVolume;
    app.Audio().mixer.effectsVolume = settings.effectsVolume;
}

bool HasDisplay(const Environment& environment) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = environment.getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

int RunPlayCommand(const PlayRequest& request, const std::filesystem::path& dataFolder,
                   const std::filesystem::path& assetFolder, const Environment& environment,
                   std::ostream& out, std::ostream& err) {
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
    platform::App app({assetFolder, seed}, std::move(prefs), log);
    app.SetAnalytics(
        std::make_unique<platform::JsonlAnalyticsSink>(dataFolder / "analytics.jsonl"));
    app.SetLauncher(std::make_unique<platform::SpawnLauncher>());
    match::RegisterGameComponents(app.Registry());
    platform::Settings settings = ReadSettings(environment, app.GetLog());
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
    platform::InputState input;
    input.bindings = settings.keys;
    platform::SdlInputBackend inputBackend(input);
    bool touchControls = settings.touchControls || inputBackend.HasTouchScreen();

    ApplyVolumes(app, settings);
    if (!OpenAudio(app, request.audioOut))
        return 1;
    app.AddSceneSetup([&input](platform::Scene& scene) {
        scene.AddSystem<platform::InputSystem>(input);
        if (auto* registry = platform::VehicleRegistry::Of(scene))
            registry->SetPlayerInput(PlayerControls(input));
    });
    app.SetRenderBackend(screen.get());
    try {
        ConfigureAds(app, request.ads);
        app.LoadSceneNow(request.scene);
    } catch (const platform::DataError& e) {
        app.SetRenderBackend(nullptr);
        app.Audio().Close(app.GetLog());
        err << "crumple: " << e.what() << '\n';
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int screenshots = 0;
    const platform::Scene* viewed = nullptr;
    for (;;) {
        if (screen->Poll(inputBackend).quit || app.QuitRequested())
            break;
        inputBackend.BeginFrame();
        if (&app.CurrentScene() != viewed) {
            platform::ShowColliders(app.CurrentScene(), request.colliders);
            ShowTouchControls(app.CurrentScene(), touchControls);
            viewed = &app.CurrentScene();
        }
        if (auto* ui = app.CurrentScene().GetSystem<platform::UiSystem>()) {
            platform::Vec2 pixels{static_cast<float>(screen->Width()),
                                  static_cast<float>(screen->Height())};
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
            break;
        auto now = Clock::now();
        // A long stall (a dragged window, a breakpoint) must not turn into one huge step.
        float seconds = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
        last = now;
        app.Frame(seconds);
        if (input.WasPressed(platform::InputAction::Screenshot)) {
            auto file = ScreenshotFile(dataFolder, ++screenshots);
            try {
                platform::WritePng(screen->ReadPixels(), file);
                out << "saved " << file.string() << '\n';
            } catch (const platform::RenderError& e) {
                err << "crumple: " << e.what() << '\n';
            }
        }
        screen->Present();
    }
    app.SetRenderBackend(nullptr);
    app.Audio().Close(app.GetLog());
    return 0;
}

}  // namespace crumple::cli
