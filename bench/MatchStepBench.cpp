// One frame (one physics step) of a match in the arena with 6, 24 and 64 cars, the player's on
// autopilot, and the heap allocations each frame makes. The arena gets 64 spawn points on three
// rings and its car list repeated, so that it holds 64 cars.
// Read "allocs/step": operator new calls per frame, averaged over the timed frames.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <numbers>

#include "match/MatchComponents.h"
#include "match/SpawnPoints.h"
#include "platform/app/App.h"
#include "platform/core/GameTime.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/Scene.h"
#include "platform/vehicle/AutopilotDevice.h"
#include "platform/vehicle/VehicleRegistry.h"

// The replaced operators pair malloc with free; GCC cannot see that they replace the pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<long long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace crumple;

/// Rings of spawn points inside the arena's walls, each car facing the centre.
void AddSpawnPoints(platform::Scene& scene, match::SpawnPoints& spawner, int cars) {
    spawner.spawnPoint.clear();
    const float radii[] = {58, 42, 26};
    const int perRing[] = {28, 22, 14};
    platform::Transform& parent = spawner.GetTransform();
    int made = 0;
    for (int ring = 0; ring < 3 && made < cars; ++ring) {
        for (int i = 0; i < perRing[ring] && made < cars; ++i, ++made) {
            float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) /
                          static_cast<float>(perRing[ring]);
            auto& point = scene.CreateObject("BenchPoint" + std::to_string(made), &parent);
            point.GetTransform().SetPositionAndRotation(
                {radii[ring] * std::sin(angle), 0.6f, radii[ring] * std::cos(angle)},
                platform::Quat::Euler(0, angle * 180 / std::numbers::pi_v<float> + 180, 0));
            spawner.spawnPoint.emplace_back(&point.GetTransform());
        }
    }
    std::vector<platform::TemplateRef> models = spawner.carTemplates;
    while (static_cast<int>(spawner.carTemplates.size()) + 1 < cars)
        spawner.carTemplates.push_back(
            models[spawner.carTemplates.size() % models.size()]);
    spawner.carsCount = cars;
}

void BM_MatchStep(benchmark::State& state) {
    int cars = static_cast<int>(state.range(0));
    platform::App app({CRUMPLE_ASSET_DIR, 1}, platform::PrefsStore::InMemory());
    match::RegisterGameComponents(app.Registry());
    platform::Scene& scene = app.LoadSceneNow("Arena");
    AddSpawnPoints(scene, *scene.FindObjectOfType<match::SpawnPoints>(), cars);
    platform::VehicleRegistry::Of(scene)->SetPlayerInput(
        std::make_unique<platform::AutopilotDevice>());
    for (int i = 0; i < 100; ++i)
        app.Frame(platform::GameTime::FixedStep);  // spawn, land on the wheels, get going
    long long before = allocations.load();
    for (auto _ : state)
        app.Frame(platform::GameTime::FixedStep);
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MatchStep)->Arg(6)->Arg(24)->Arg(64)->Unit(benchmark::kMicrosecond)->Iterations(500);

}  // namespace
