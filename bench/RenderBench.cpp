// The arena with six cars drawn at 1280×720 offscreen on the software renderer (Mesa llvmpipe).
// Every car and the arena wear their generated models, as a player sees them.
// Read "fps" of the offscreen run against the headless baseline (same frames, nothing drawn):
// the difference is what drawing costs; "hud" draws the interface over it, as the game does;
// against the low quality run (blob shadows, light worked out at the vertices, one mip level
// read), what the high quality costs. On one core of llvmpipe
// (`LP_NUM_THREADS=0 taskset -c 0`) the aim is 30 fps. "cull_and_list" times the CPU side alone:
// visibility for every camera plus the draw list of the main camera. "mesh_bytes/frame" is what was
// sent to the GPU per frame: 0 in a steady frame (what remains on average is hulls sent the first
// time they come into view), and one hull's vertices per frame while a hull is dented every frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "match/MatchComponents.h"
#include "platform/app/App.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Visibility.h"
#include "platform/render/null/NullRenderBackend.h"
#include "platform/render/offscreen/OffscreenRenderer.h"
#include "platform/ui/imgui/HeadlessUiPainter.h"
#include "platform/ui/imgui/ImGuiPainter.h"
#include "platform/vehicle/AutopilotDevice.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace {

using namespace crumple;

constexpr float FrameSeconds = 0.02f;

/// The arena after its first frame: six cars and the yard, with their models.
struct Arena {
    Arena() : app({CRUMPLE_ASSET_DIR, 1}, platform::PrefsStore::InMemory()) {
        match::RegisterGameComponents(app.Registry());
        platform::Scene& scene = app.LoadSceneNow("Arena");
        platform::VehicleRegistry::Of(scene)->SetPlayerInput(
            std::make_unique<platform::AutopilotDevice>());
        app.Frame(FrameSeconds);
        for (auto* car : scene.FindObjectsOfType<platform::VehicleController>()) {
            if (auto* body = car->Object().GetTransform().Find("Visual/Body"))
                hulls.push_back(&body->Object());
        }
        app.Frame(FrameSeconds);
    }

    platform::App app;
    std::vector<platform::SceneObject*> hulls;
};

void BM_ArenaFrame(benchmark::State& state, bool draw, bool dent, bool hud = false,
                   bool shadowMap = true, bool paused = false) {
    std::unique_ptr<platform::OffscreenRenderer> renderer;
    if (draw) {
        try {
            renderer = std::make_unique<platform::OffscreenRenderer>(1280, 720);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        if (hud)
            renderer->SetOverlay(std::make_unique<platform::ImGuiPainter>(CRUMPLE_ASSET_DIR));
    }
    if (renderer)
        renderer->SetShadowMaps(shadowMap);
    Arena arena;
    arena.app.SetRenderBackend(renderer.get());
    platform::MeshPtr dented = arena.hulls.front()->GetComponent<platform::MeshFilter>()->GetMesh();
    arena.app.Frame(FrameSeconds);  // the first drawn frame sends every mesh once
    std::size_t bytes = 0;
    for (auto _ : state) {
        if (dent) {
            auto vertices = dented->Vertices();
            vertices[0].y += 0.001f;
            dented->SetVertices(std::move(vertices));
        }
        arena.app.Frame(paused ? 0 : FrameSeconds);
        if (renderer) {
            renderer->Finish();
            bytes += renderer->MeshBytesUploaded();
        }
    }
    arena.app.SetRenderBackend(nullptr);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["mesh_bytes/frame"] =
        benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(state.iterations()));
}
// Wall time: the software renderer draws on its own threads.
BENCHMARK_CAPTURE(BM_ArenaFrame, headless_baseline, false, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ArenaFrame, offscreen_1280x720, true, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ArenaFrame, offscreen_1280x720_hud, true, false, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The low graphics quality, a software GL's default: blob shadows instead of the sun's shadow
// map, light at the vertices.
BENCHMARK_CAPTURE(BM_ArenaFrame, offscreen_1280x720_low_quality, true, false, false, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// What a player on a software GL gets by default: the low quality with the interface.
BENCHMARK_CAPTURE(BM_ArenaFrame, offscreen_1280x720_low_quality_hud, true, false, true, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Nothing moves (a paused game, the countdown): the shadow map drawn last still holds.
BENCHMARK_CAPTURE(BM_ArenaFrame, offscreen_1280x720_still, true, false, false, true, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ArenaFrame, offscreen_1280x720_dent_each_frame, true, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_CullAndDrawList(benchmark::State& state) {
    Arena arena;
    platform::Scene& scene = arena.app.CurrentScene();
    auto* render = platform::RenderSystem::Of(scene);
    platform::Visibility visibility;
    std::size_t drawn = 0;
    for (auto _ : state) {
        std::vector<platform::Frustum> cameras;
        for (auto* camera : scene.FindObjectsOfType<platform::Camera>())
            cameras.emplace_back(camera->ProjectionMatrix(16.0f / 9.0f) * camera->ViewMatrix());
        visibility.Update(scene, cameras);
        auto list = render->BuildDrawList();
        drawn += list.opaque.size() + list.blended.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["cull_and_list"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["draws"] =
        benchmark::Counter(static_cast<double>(drawn) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CullAndDrawList)->Unit(benchmark::kMicrosecond);

// The arena's interface as ImGui draw lists, built on the CPU alone as the GL painter builds
// them: "ui_vertices" and "ui_draws" are what a frame hands the GPU, the time what ImGui and
// the interface's drawing cost the CPU on top of a headless frame.
void BM_HudDrawLists(benchmark::State& state) {
    platform::NullRenderBackend backend(1280, 720);
    auto painter = std::make_unique<platform::HeadlessUiPainter>(CRUMPLE_ASSET_DIR);
    const platform::HeadlessUiPainter& drawn = *painter;
    backend.SetOverlay(std::move(painter));
    Arena arena;
    arena.app.SetRenderBackend(&backend);
    arena.app.Frame(FrameSeconds);
    double vertices = 0, draws = 0;
    for (auto _ : state) {
        arena.app.Frame(FrameSeconds);
        vertices += drawn.LastFrame().vertices;
        draws += drawn.LastFrame().commands;
    }
    arena.app.SetRenderBackend(nullptr);
    auto frames = static_cast<double>(state.iterations());
    state.counters["ui_vertices"] = benchmark::Counter(vertices / frames);
    state.counters["ui_draws"] = benchmark::Counter(draws / frames);
}
BENCHMARK(BM_HudDrawLists)->Unit(benchmark::kMillisecond);

}  // namespace
