// The least a drawn picture costs in memory on this GL: the offscreen renderer at 1280×720 with
// the game's shader programs, one lit box under the sky drawn and read back, and nothing else of
// the game loaded. "peak_MB" is the process's peak resident set after it; run it as
// bench/peak-memory.sh runs the game (`LP_NUM_THREADS=0 taskset -c 0`) to read how much of the
// game's own peak the driver takes before any game data.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

#include "platform/app/App.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/offscreen/OffscreenRenderer.h"

namespace {

using namespace crumple;

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_OneLitBoxDrawn(benchmark::State& state) {
    double before = PeakMegabytes();
    for (auto _ : state) {
        std::unique_ptr<platform::OffscreenRenderer> renderer;
        try {
            renderer = std::make_unique<platform::OffscreenRenderer>(1280, 720);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        platform::App app({CRUMPLE_ASSET_DIR, 1}, platform::PrefsStore::InMemory());
        platform::Scene& scene = app.LoadEmptyScene();
        auto& camera = scene.CreateObject("MainCamera");
        camera.tag = "MainCamera";
        camera.GetTransform().SetPosition({0, 1, -4});
        camera.GetTransform().LookAt({0, 0, 0});
        camera.AddComponent<platform::Camera>();
        scene.CreateObject("Sun").AddComponent<platform::Light>();
        auto& box = scene.CreateObject("Box");
        box.AddComponent<platform::MeshFilter>().sharedMesh = platform::MakeBox({1, 1, 1});
        box.AddComponent<platform::MeshRenderer>().sharedMaterials.push_back(
            std::make_shared<platform::Material>());
        app.SetRenderBackend(renderer.get());
        app.Frame(0.02f);
        app.SetRenderBackend(nullptr);
        benchmark::DoNotOptimize(renderer->ReadPixels());
    }
    state.counters["before_MB"] = before;
    state.counters["peak_MB"] = PeakMegabytes();
}

BENCHMARK(BM_OneLitBoxDrawn)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
