// The engine's physics step of the test arena's cars against a bare Bullet world of the same
// cars (RawVehicleWorld), stepped alternately in one run. Read "vs raw": the engine's time over
// Bullet's own, for 6, 24 and 64 cars.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "RawVehicleWorld.h"

#include "platform/app/App.h"
#include "platform/app/PlatformComponents.h"
#include "platform/core/GameTime.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/vehicle/VehicleController.h"

namespace {

using crumple::platform::AddPlatformSystems;
using crumple::platform::App;
using crumple::platform::Component;
using crumple::platform::GameTime;
using crumple::platform::PhysicsWorld;
using crumple::platform::PrefsStore;
using crumple::platform::Quat;
using crumple::platform::Scene;
using crumple::platform::TemplateRef;
using crumple::platform::Vec3;
using crumple::platform::VehicleController;

/// The test arena with `count` cars on up to three rings, each at full throttle and half lock
/// so that they drive circles (and now and then into each other), and the same cars in a bare
/// Bullet world.
class CircleArena {
public:
    explicit CircleArena(int count) : app_({CRUMPLE_ASSET_DIR, 7}, PrefsStore::InMemory()) {
        Scene& scene = app_.LoadSceneNow("TestArena");
        TemplateRef car{"templates/test/TestCar",
                        app_.Assets().LoadTemplate("templates/test/TestCar")};
        const float radii[] = {30, 40, 16};
        const int perRing[] = {24, 26, 14};  // 64 in all, 7 m or more apart
        int made = 0;
        for (int ring = 0; ring < 3 && made < count; ++ring) {
            int onRing = std::min(perRing[ring], count - made);
            for (int i = 0; i < onRing; ++i, ++made) {
                float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) /
                              static_cast<float>(onRing);
                Vec3 at{radii[ring] * std::sin(angle), 0.6f, radii[ring] * std::cos(angle)};
                // Heading along the ring, so that the circles interleave.
                float heading = angle * 180 / std::numbers::pi_v<float> + 90;
                auto& c = VehicleController::Spawn(scene, car, at, Quat::Euler(0, heading, 0),
                                                   made == 0, true, true);
                c.externalController = true;
                c.gasInput = 1;
                c.steerInput = 0.5f;
            }
        }
        raw_ = std::make_unique<crumple::bench::RawVehicleWorld>(scene);
        world_ = PhysicsWorld::Of(scene);
        for (int i = 0; i < 50; ++i) {
            app_.Frame(GameTime::FixedStep);  // settle on the wheels and get going
            raw_->Step(GameTime::FixedStep);
        }
        for (Component* c : scene.FindObjectsOfType<Component>())
            components_.push_back(c);
    }

    /// One physics step as the scene runs it: the components' hooks, then the world.
    void Step() {
        GameTime& time = app_.Time();
        time.BeginFixedStep();
        for (Component* c : components_) {
            if (c->IsActiveAndEnabled())
                c->OnFixedStep();
        }
        world_->FixedStep(GameTime::FixedStep);
        time.EndFixedStep();
    }
    void StepRaw() { raw_->Step(GameTime::FixedStep); }

private:
    App app_;
    std::unique_ptr<crumple::bench::RawVehicleWorld> raw_;
    PhysicsWorld* world_ = nullptr;
    std::vector<Component*> components_;
};

void BM_VehicleStep(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    CircleArena arena(static_cast<int>(state.range(0)));
    std::chrono::duration<double> engine{0}, raw{0};
    for (auto _ : state) {
        auto start = Clock::now();
        arena.Step();
        auto middle = Clock::now();
        arena.StepRaw();
        auto end = Clock::now();
        engine += middle - start;
        raw += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["raw us"] =
        benchmark::Counter(raw.count() * 1e6 / static_cast<double>(state.iterations()));
    state.counters["vs raw"] = benchmark::Counter(engine.count() / raw.count());
}

BENCHMARK(BM_VehicleStep)->Arg(6)->Arg(24)->Arg(64)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
