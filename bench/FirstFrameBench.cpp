// From nothing to the first drawn picture of `crumple shot --time 0`, in the process, as the
// shot makes it: the offscreen renderer with the interface painter, the scene loaded, the cars
// spawned, one frame drawn and read back ("drawn_ms", the aim is 250 ms), then the PNG written
// (the benchmark's time). Run it on one core (`LP_NUM_THREADS=0 taskset -c 0`), as a phone
// draws. The first iteration also loads the GL driver, as a real start does: read "first_ms".
// `crumple --log-level debug shot --time 0` prints the same two times for one real start.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "cli/ShotCamera.h"
#include "cli/ShotCommand.h"
#include "match/MatchComponents.h"
#include "platform/app/App.h"
#include "platform/core/HeapRelease.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/PngFile.h"
#include "platform/render/offscreen/OffscreenRenderer.h"
#include "platform/vehicle/AutopilotDevice.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace {

using namespace crumple;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_FirstFrame(benchmark::State& state, const char* sceneName) {
    auto file = std::filesystem::temp_directory_path() / "crumple-first-frame.png";
    double drawn = 0, first = -1;
    platform::KeepFreedHeapTop();  // as the shot does
    for (auto _ : state) {
        auto start = Clock::now();
        std::unique_ptr<platform::OffscreenRenderer> renderer;
        try {
            renderer = cli::MakeGamePicture(1280, 720, CRUMPLE_ASSET_DIR);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        platform::App app({CRUMPLE_ASSET_DIR, 1}, platform::PrefsStore::InMemory());
        match::RegisterGameComponents(app.Registry());
        platform::Scene& scene = app.LoadSceneNow(sceneName);
        if (auto* registry = platform::VehicleRegistry::Of(scene))
            registry->SetPlayerInput(std::make_unique<platform::AutopilotDevice>());
        cli::PointCamera(scene, "follow");
        app.Frame(0.02f);
        app.SetRenderBackend(renderer.get());
        app.Frame(0.02f);
        app.SetRenderBackend(nullptr);
        platform::Texture picture = renderer->ReadPixels();
        drawn += MsSince(start);
        platform::WritePng(picture, file);
        if (first < 0)
            first = MsSince(start);
    }
    std::filesystem::remove(file);
    state.counters["first_ms"] = first;
    state.counters["drawn_ms"] = drawn / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_FirstFrame, Arena, "Arena")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_FirstFrame, Garage, "Garage")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace
