/*
 * Renders one picture of a scene after simulating it for the requested time, and builds the
 * offscreen pictures that shots and scripts draw on. A shot checks the size, makes the renderer,
 * loads the scene into an app with in-memory prefs, steps it undrawn, then attaches the renderer
 * for one last frame and writes the pixels as a PNG. Exit code 2 answers a bad size, car or data
 * file; 1 answers a failed renderer, sound recording or camera choice.
 */
#include "cli/ShotCommand.h"

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>

#include "cli/EscapedLines.h"
#include "cli/ShotCamera.h"
#include "match/MatchComponents.h"
#include "match/SpawnPoints.h"
#include "platform/app/App.h"
#include "platform/app/ColliderView.h"
#include "platform/core/HeapRelease.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderError.h"
#include "platform/render/offscreen/OffscreenRenderer.h"
#include "platform/scene/DataError.h"
#include "platform/ui/imgui/ImGuiPainter.h"
#include "platform/vehicle/AutopilotDevice.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace crumple::cli {

namespace {

constexpr float FrameSeconds = 0.02f;  // one physics step per frame, as in headless matches

}  // namespace

std::unique_ptr<platform::OffscreenRenderer> MakeGamePicture(
    int width, int height, const std::filesystem::path& assetFolder) {
    auto renderer = std::make_unique<platform::OffscreenRenderer>(width, height);
    renderer->SetOverlay(std::make_unique<platform::ImGuiPainter>(assetFolder));
    return renderer;
}

// Without `offscreen` both members stay empty, so callers must test `renderer` before using it.
ScriptPicture MakeScriptPicture(int width, int height, const std::filesystem::path& assetFolder,
                                bool offscreen) {
    ScriptPicture picture;
    if (!offscreen)
        return picture;
    auto renderer = MakeGamePicture(width, height, assetFolder);
    // The struct keeps the renderer only as a RenderBackend, so `read` captures the concrete
    // pointer, before the move below empties the local. Moving the unique_ptr leaves the object in
    // place, and `read` works only while that object lives.
    picture.read = [drawn = renderer.get()] { return drawn->ReadPixels(); };
    picture.renderer = std::move(renderer);
    return picture;
}

int RunShotCommand(const ShotRequest& request, const std::filesystem::path& assetFolder,
                   std::ostream& out, std::ostream& err) {
    const auto started = std::chrono::steady_clock::now();
    platform::KeepFreedHeapTop();
    auto msSinceStart = [started] {
        auto elapsed = std::chrono::steady_clock::now() - started;
        return std::to_string(
                   std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()) +
               " ms";
    };
    int width = 0, height = 0;
    if (!ParsePictureSize(request.size, width, height)) {
        err << "crumple: --size must be WIDTHxHEIGHT in pixels (1 to 8192 each), not '"
            << request.size << "'\n";
        return 2;
    }
    // Declared before the app, so that it is destroyed after it.
    std::unique_ptr<platform::OffscreenRenderer> renderer;
    try {
        renderer = MakeGamePicture(width, height, assetFolder);
    } catch (const platform::RenderError& e) {
        err << "crumple: " << e.what() << '\n';
        return 1;
    }
    // The saved data stays untouched: a shot is the same picture on every machine.
    auto prefs = platform::PrefsStore::InMemory();
    // Set before the prefs move into the app, so the choice is in place when the scene loads.
    prefs->SetInt("SelectedCarIndex", request.car);
    platform::App app({assetFolder, request.seed}, std::move(prefs),
                      platform::Log(request.logLevel));
    match::RegisterGameComponents(app.Registry());
    if (!request.audioOut.empty() && !RecordSound(app, request.audioOut))
        return 1;
    try {
        platform::Scene& scene = app.LoadSceneNow(request.scene);
        // The car index is checked only in a scene that has spawn points.
        if (const auto* spawner = scene.FindObjectOfType<match::SpawnPoints>()) {
            if (std::string problem = spawner->CarChoiceProblem(request.car); !problem.empty()) {
                err << "crumple: --car: '" << request.scene << "': " << problem << '\n';
                return 2;
            }
        }
        if (auto* registry = platform::VehicleRegistry::Of(scene))
            registry->SetPlayerInput(std::make_unique<platform::AutopilotDevice>());
        PointCamera(scene, "follow");  // makes the main camera when the scene has none
        app.Frame(FrameSeconds);       // spawns the cars
        platform::ShowColliders(scene, request.colliders);
        // Stops one step short, because the drawn frame below is the last step: for a time of 3
        // the loop ends near 2.98 and the picture is taken near 3.00. The 1e-6 keeps rounding in
        // the summed steps from adding an extra frame. A time of 0 still runs two frames, the
        // spawning one and the drawn one.
        while (app.Time().TimeSinceSceneLoad() + FrameSeconds < request.time - 1e-6)
            app.Frame(FrameSeconds);
        // Chosen after the simulation, so "closeup:damaged" goes by the dents the cars have by
        // then.
        if (std::string problem = PointCamera(app.CurrentScene(), request.camera);
            !problem.empty()) {
            err << "crumple: --camera " << request.camera << ": " << problem << '\n';
            return 1;
        }
        // Attached for this frame alone, so the earlier steps cost no drawing; the pixels are read
        // from the renderer itself after it is detached.
        app.SetRenderBackend(renderer.get());
        app.Frame(FrameSeconds);
        app.SetRenderBackend(nullptr);
        platform::Texture picture = renderer->ReadPixels();
        // How long a player waits for a first picture: the renderer, the scene, the frames.
        app.GetLog().Write(platform::LogLevel::Debug,
                           "shot: the picture was drawn " + msSinceStart() + " after the start");
        platform::WritePng(picture, request.out);
        app.GetLog().Write(platform::LogLevel::Debug,
                           "shot: the picture was written " + msSinceStart() + " after the start");
        app.Audio().Close(app.GetLog());
    } catch (const platform::DataError& e) {
        err << "crumple: " << e.what() << '\n';
        return 2;
    } catch (const platform::RenderError& e) {
        err << "crumple: " << e.what() << '\n';
        return 1;
    }
    EscapedLines wrote(out);
    wrote << "wrote " << request.out << " (" << width << "x" << height << ", " << request.scene
          << " at " << app.Time().TimeSinceSceneLoad() << " s, " << renderer->Device() << ")\n";
    return 0;
}

}  // namespace crumple::cli
