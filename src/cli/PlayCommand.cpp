#include "cli/PlayCommand.h"

#include <chrono>
#include <ctime>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "cli/CommandLine.h"
#include "cli/ShotCommand.h"
#include "match/MatchComponents.h"
#include "platform/app/AnalyticsSink.h"
#include "platform/app/App.h"
#include "platform/app/ColliderView.h"
#include "platform/input/KeyboardDevice.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderError.h"
#include "platform/render/window/SdlWindow.h"
#include "platform/scene/DataError.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace crumple::cli {

namespace {

/// Hands each scene's car the one keyboard the window fills.
class SharedKeyboard : public platform::InputDevice {
public:
    explicit SharedKeyboard(platform::KeyboardDevice& keyboard) : keyboard_(keyboard) {}
    platform::DriverControls Read(platform::Scene& scene, const platform::CarView& car) override {
        return keyboard_.Read(scene, car);
    }

private:
    platform::KeyboardDevice& keyboard_;
};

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
    platform::WindowSettings window;
    if (!ParsePictureSize(request.size, window.width, window.height)) {
        err << "crumple: --size must be WIDTHxHEIGHT in pixels, not '" << request.size << "'\n";
        return 2;
    }
    window.fullscreen = request.fullscreen;
    window.vsync = request.vsync;
    auto cannotOpen = [&err](const std::string& why) {
        err << "crumple: cannot open a window (" << why
            << "); play headless with `crumple sim` or take a picture with `crumple shot`\n";
        return 1;
    };
    if (!HasDisplay(environment))
        return cannotOpen("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
    std::unique_ptr<platform::SdlWindow> screen;
    try {
        screen = std::make_unique<platform::SdlWindow>(window);
    } catch (const platform::RenderError& e) {
        return cannotOpen(e.what());
    }

    auto prefs = platform::PrefsStore::Open(platform::PrefsFileIn(dataFolder), err);
    platform::App app({assetFolder, request.seed}, std::move(prefs));
    app.SetAnalytics(
        std::make_unique<platform::JsonlAnalyticsSink>(dataFolder / "analytics.jsonl"));
    match::RegisterGameComponents(app.Registry());
    platform::KeyboardDevice keyboard;
    app.AddSceneSetup([&keyboard](platform::Scene& scene) {
        if (auto* registry = platform::VehicleRegistry::Of(scene))
            registry->SetPlayerInput(std::make_unique<SharedKeyboard>(keyboard));
    });
    app.SetRenderBackend(screen.get());
    try {
        app.LoadSceneNow(request.scene);
    } catch (const platform::DataError& e) {
        app.SetRenderBackend(nullptr);
        err << "crumple: " << e.what() << '\n';
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int screenshots = 0;
    const platform::Scene* viewed = nullptr;
    for (;;) {
        platform::WindowEvents events = screen->Poll(keyboard.keys);
        if (events.quit)
            break;
        auto now = Clock::now();
        // A long stall (a dragged window, a breakpoint) must not turn into one huge step.
        float seconds = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
        last = now;
        app.Frame(seconds);
        if (&app.CurrentScene() != viewed) {
            platform::ShowColliders(app.CurrentScene(), request.colliders);
            viewed = &app.CurrentScene();
        }
        if (events.screenshot) {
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
    return 0;
}

}  // namespace crumple::cli
