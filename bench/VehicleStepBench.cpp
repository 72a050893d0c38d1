#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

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

/// The test arena with `count` cars on a ring, each at full throttle and half lock so that
/// they drive circles (and now and then into each other).
class CircleArena {
public:
    explicit CircleArena(int count) : app_({CRUMPLE_ASSET_DIR, 7}, PrefsStore::InMemory()) {
        Scene& scene = app_.LoadSceneNow("TestArena");
        TemplateRef car{"templates/test/TestCar",
                        app_.Assets().LoadTemplate("templates/test/TestCar")};
        for (int i = 0; i < count; ++i) {
            float angle =
                2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(count);
            Vec3 at{30 * std::sin(angle), 0.6f, 30 * std::cos(angle)};
            // Heading along the ring, so that the circles interleave.
            float heading = angle * 180 / std::numbers::pi_v<float> + 90;
            auto& c = VehicleController::Spawn(scene, car, at, Quat::Euler(0, heading, 0), i == 0,
                                               true, true);
            c.externalController = true;
            c.gasInput = 1;
            c.steerInput = 0.5f;
        }
        world_ = PhysicsWorld::Of(scene);
        for (int i = 0; i < 50; ++i)
            app_.Frame(GameTime::FixedStep);  // settle on the wheels and get going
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

private:
    App app_;
    PhysicsWorld* world_ = nullptr;
    std::vector<Component*> components_;
};

void BM_VehicleStep(benchmark::State& state) {
    CircleArena arena(static_cast<int>(state.range(0)));
    for (auto _ : state)
        arena.Step();
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_VehicleStep)->Arg(6)->Arg(12)->Arg(24)->Unit(benchmark::kMicrosecond);

}  // namespace
