#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/app/App.h"
#include "platform/app/PlatformComponents.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PrefsStore.h"

namespace {

using namespace crumple::platform;

/// A 150 m arena like the game's: a floor, four outer walls, a row of walls across the middle
/// and a grid of pillars, all static boxes.
class BenchArena {
public:
    BenchArena() : app({CRUMPLE_ASSET_DIR, 1}, PrefsStore::InMemory()) {
        Scene& scene = app.LoadEmptyScene("Arena");
        AddBox(scene, {0, -0.5f, 0}, {150, 1, 150});
        for (float side : {-1.0f, 1.0f}) {
            AddBox(scene, {side * 75.5f, 2, 0}, {1, 4, 152});
            AddBox(scene, {0, 2, side * 75.5f}, {152, 4, 1});
        }
        for (int i = -2; i <= 2; ++i)
            AddBox(scene, {static_cast<float>(i) * 28, 1.5f, 0}, {16, 3, 2});
        for (int x = -3; x <= 3; ++x) {
            for (int z : {-2, -1, 1, 2})
                AddBox(scene, {static_cast<float>(x) * 20, 1.5f, static_cast<float>(z) * 25},
                       {3, 3, 3});
        }
        system = NavMeshSystem::Of(scene);
        system->Rebuild();
        agent = &scene.CreateObject("Navigator").AddComponent<NavMeshAgent>();
        agent->radius = 1;
        agent->height = 1;
        agent->speed = 1;
    }

    static void AddBox(Scene& scene, Vec3 center, Vec3 size) {
        auto& object = scene.CreateObject("Box");
        object.GetTransform().localPosition = center;
        object.AddComponent<BoxCollider>().size = size;
    }

    App app;
    NavMeshSystem* system = nullptr;
    NavMeshAgent* agent = nullptr;
};

void BM_BuildArenaMesh(benchmark::State& state) {
    BenchArena arena;
    std::vector<Vec3> triangles = arena.system->GatherWalkableTriangles();
    for (auto _ : state) {
        std::string error;
        auto mesh = NavMesh::Build(triangles, arena.system->Settings(), error);
        benchmark::DoNotOptimize(mesh.get());
    }
}
BENCHMARK(BM_BuildArenaMesh)->Unit(benchmark::kMillisecond);

/// What the AI does for each car every physics step: the car has moved, so set the chased car
/// as destination again and read the velocity to steer by. The route crosses the whole arena.
void ChaseAcross(benchmark::State& state, NavMeshAgent& agent, float half) {
    Transform& at = agent.GetTransform();
    int step = 0;
    for (auto _ : state) {
        float t = static_cast<float>(step++ % 500) * 0.02f;
        at.SetPosition({-half + t, 0.5f, -half + t * 0.5f});
        if (!agent.SetDestination({half - t, 0.5f, half - t})) {
            state.SkipWithError("the agent is off the mesh");
            break;
        }
        benchmark::DoNotOptimize(agent.DesiredVelocity());
    }
}

void BM_ChaseOnTheTestArena(benchmark::State& state) {
    App app({CRUMPLE_ASSET_DIR, 1}, PrefsStore::InMemory());
    Scene& scene = app.LoadSceneNow("TestArena");
    auto& agent = scene.CreateObject("Navigator").AddComponent<NavMeshAgent>();
    agent.radius = 1;
    agent.height = 1;
    agent.speed = 1;
    ChaseAcross(state, agent, 40);
}
BENCHMARK(BM_ChaseOnTheTestArena)->Unit(benchmark::kMicrosecond);

void BM_ChaseOnAFullSizeArena(benchmark::State& state) {
    BenchArena arena;
    ChaseAcross(state, *arena.agent, 65);
}
BENCHMARK(BM_ChaseOnAFullSizeArena)->Unit(benchmark::kMicrosecond);

}  // namespace
