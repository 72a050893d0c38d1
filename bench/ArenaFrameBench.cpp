// The CPU cost of one 60 Hz frame of a running 6-car match in the arena, HUD included, on the
// null renderer: physics, the AI drivers, every component's frame work, the interface's layout
// and, with "hud:1", the interface's draw lists built as the GL painter builds them. The
// match is warmed up for three seconds first, so the cars are spread out and fighting.
// "touch:1" shows the on-screen driving controls, as a phone does. Read the frame against the
// 16.6 ms a frame has (the aim is 15 % of it, 2.5 ms), and the two interface parts timed alone
// on the same warmed-up match: the layout and the draw lists.
#include <benchmark/benchmark.h>

#include <memory>

#include "match/MatchComponents.h"
#include "platform/app/App.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/null/NullRenderBackend.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/TouchDriveControls.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/imgui/HeadlessUiPainter.h"
#include "platform/vehicle/AutopilotDevice.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace {

using namespace crumple;

constexpr float Frame = 1.0f / 60;
constexpr int Width = 1280, Height = 720;

void ShowTouchControls(platform::Scene& scene) {
    auto& controls = *scene.FindObjectOfType<platform::TouchDriveControls>();
    for (const auto* button : {&controls.steerLeft, &controls.steerRight, &controls.throttle,
                               &controls.brake, &controls.handbrake, &controls.nitro}) {
        if (platform::Button* b = button->Get())
            b->Object().SetActive(true);
    }
}

/// The arena three seconds into a match, the player's car on autopilot, on a null renderer
/// that builds the HUD's draw lists when asked to.
struct RunningArena {
    RunningArena(bool drawHud, bool touchControls)
        : app({CRUMPLE_ASSET_DIR, 1}, platform::PrefsStore::InMemory()) {
        match::RegisterGameComponents(app.Registry());
        if (drawHud) {
            auto made = std::make_unique<platform::HeadlessUiPainter>(CRUMPLE_ASSET_DIR);
            painter = made.get();
            backend.SetOverlay(std::move(made));
        }
        app.SetRenderBackend(&backend);
        platform::Scene& scene = app.LoadSceneNow("Arena");
        platform::VehicleRegistry::Of(scene)->SetPlayerInput(
            std::make_unique<platform::AutopilotDevice>());
        if (touchControls)
            ShowTouchControls(scene);
        for (int i = 0; i < 180; ++i)
            app.Frame(Frame);
    }
    ~RunningArena() { app.SetRenderBackend(nullptr); }

    platform::NullRenderBackend backend{Width, Height};
    platform::HeadlessUiPainter* painter = nullptr;
    platform::App app;
};

void BM_ArenaFrame(benchmark::State& state) {
    RunningArena arena(state.range(0) != 0, state.range(1) != 0);
    for (auto _ : state)
        arena.app.Frame(Frame);
    if (arena.painter)
        state.counters["vertices"] = arena.painter->LastFrame().vertices;
}
BENCHMARK(BM_ArenaFrame)
    ->ArgNames({"hud", "touch"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600);

void BM_ArenaHudLayout(benchmark::State& state) {
    RunningArena arena(false, state.range(0) != 0);
    platform::UiSystem& ui = *arena.app.CurrentScene().GetSystem<platform::UiSystem>();
    for (auto _ : state)
        ui.Layout();
    state.counters["elements"] = static_cast<double>(ui.Elements().size());
}
BENCHMARK(BM_ArenaHudLayout)->ArgName("touch")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ArenaHudDrawLists(benchmark::State& state) {
    RunningArena arena(true, state.range(0) != 0);
    const platform::Scene& scene = arena.app.CurrentScene();
    for (auto _ : state)
        arena.painter->DrawOver(scene, Width, Height);
    const platform::UiDrawCounts& drawn = arena.painter->LastFrame();
    state.counters["vertices"] = drawn.vertices;
    state.counters["commands"] = drawn.commands;
}
BENCHMARK(BM_ArenaHudDrawLists)->ArgName("touch")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
