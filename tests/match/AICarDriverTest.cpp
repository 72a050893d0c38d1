#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ArenaFixture.h"
#include "match/AICarController.h"
#include "match/WaypointsContainer.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/AssetLibrary.h"

namespace crumple::testing {
namespace {

using platform::Vec3;

/// The referee's arena of ArenaFixture on a wide floor with its navigation mesh, where a real
/// opponent car is driven by its own driver and chases cars parked by the test (a controller
/// on the roster and nothing else, standing where the test puts it). The engine's clock drives
/// everything: 60 frames a second, physics steps of 0.02 s.
class DriverFixture : public ArenaFixture {
public:
    DriverFixture() {
        Box("Floor", {0, -1, 0}, {200, 2, 200});
        RebuildNavMesh();
    }

    platform::Scene& Scene() { return app.Scene(); }

    /// A static box on the arena's ground, shaped before it is built.
    void Box(const std::string& name, Vec3 centre, Vec3 size) {
        auto& box = Scene().CreateObject(name);
        box.SetActive(false);
        box.GetTransform().localPosition = centre;
        box.AddComponent<platform::BoxCollider>().size = size;
        box.SetActive(true);
    }
    void RebuildNavMesh() { platform::NavMeshSystem::Of(Scene())->Rebuild(); }

    /// An opponent car of the garage's first model, facing +z, on the roster.
    platform::VehicleController& Driver(Vec3 at, match::AIType mode = match::AIType::ChaseTarget) {
        const std::string name = "templates/cars/Hatchback";
        platform::TemplateRef t{name, app.app.Assets().LoadTemplate(name)};
        auto& car = platform::VehicleController::Spawn(Scene(), t, at, platform::Quat::Identity(),
                                                       false, true, true);
        car.Object().GetComponent<match::AICarController>()->_AIType = mode;
        controller->targets.emplace_back(car);
        return car;
    }
    static match::AICarController& AI(platform::VehicleController& car) {
        return *car.Object().GetComponent<match::AICarController>();
    }

    /// A car to chase, parked at `at`, on the roster.
    platform::VehicleController& Parked(const std::string& name, Vec3 at) {
        auto& car = AddCar(name);
        car.GetTransform().localPosition = at;
        return car;
    }

    static float Distance(const platform::VehicleController& a,
                          const platform::VehicleController& b) {
        Vec3 d = a.GetTransform().Position() - b.GetTransform().Position();
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
};

TEST(AICarDriverTest, ChasesItsTargetAlongTheNavigationMeshFromTheFirstFrame) {
    struct Case {
        const char* side;
        float x;
    };
    for (Case c : {Case{"right", 30}, Case{"left", -30}}) {
        SCOPED_TRACE(c.side);
        DriverFixture arena;
        auto& car = arena.Driver({0, 0.6f, 0});
        auto& target = arena.Parked("Target", {c.x, 0, 25});
        arena.app.Frames(1);
        auto& ai = DriverFixture::AI(car);
        ASSERT_EQ(ai.targetChase.Get(), &target.Object()) << "the change timer starts full";
        EXPECT_TRUE(car.externalController);
        float start = DriverFixture::Distance(car, target);

        arena.app.RunFor(0.5);
        Vec3 destination = ai.navigator->Destination();
        EXPECT_NEAR(destination.x, c.x, 0.01f);
        EXPECT_NEAR(destination.z, 25, 0.01f);
        // Full throttle from a standstill, the wheels turned toward the target's side.
        EXPECT_EQ(car.gasInput, 1);
        EXPECT_GT(car.steerInput * c.x, 0) << car.steerInput;
        EXPECT_EQ(car.direction, 1);

        arena.app.RunFor(4.5);
        EXPECT_LT(DriverFixture::Distance(car, target), start / 3)
            << "from " << start << " m it got no nearer than that";
    }
}

TEST(AICarDriverTest, ChangesItsTargetEveryTenSecondsAndKeepsADeadOneUntilThen) {
    DriverFixture arena;
    auto& car = arena.Driver({0, 0.6f, 0});
    auto& first = arena.Parked("First", {40, 0, 40});
    arena.app.Frames(1);
    auto& ai = DriverFixture::AI(car);
    ASSERT_EQ(ai.targetChase.Get(), &first.Object());

    // The first target burns out and the only other car arrives: the driver keeps steering at
    // the wreck until its next change, ten seconds (600 frames) after the first.
    arena.app.Frames(180);
    arena.Eliminate(first);
    auto& second = arena.Parked("Second", {-40, 0, 40});
    arena.app.Frames(600 - 180 - 3);
    EXPECT_EQ(ai.targetChase.Get(), &first.Object()) << "changed before ten seconds";
    arena.app.Frames(6);
    EXPECT_EQ(ai.targetChase.Get(), &second.Object()) << "not changed at ten seconds";
}

TEST(AICarDriverTest, AloneOrWithItsTargetGoneItHoldsTheCarWithFullBrake) {
    for (bool targetDestroyed : {false, true}) {
        SCOPED_TRACE(targetDestroyed ? "its target destroyed" : "alone on the roster");
        DriverFixture arena;
        auto& car = arena.Driver({0, 0.6f, 0});
        if (targetDestroyed) {
            auto& target = arena.Parked("Target", {0, 0, 30});
            arena.app.RunFor(2);
            ASSERT_GT(car.speed, 10);
            arena.Scene().DestroyImmediate(target.Object());
        } else {
            arena.app.Frames(1);
        }
        EXPECT_EQ(DriverFixture::AI(car).targetChase.Get(), nullptr);
        // Standing still it soon counts as stuck and turns to reverse, where the brake input
        // carries the throttle command, which is none: braked or not, it never drives.
        bool held = true;
        for (int frame = 0; frame < 180; ++frame) {
            arena.app.Frames(1);
            if (frame < 2)  // the first physics step comes in one of these
                continue;
            // The smoothed steering is back to straight within half a second.
            bool straight = frame < 30 || std::abs(car.steerInput) < 1e-3f;
            held = held && car.gasInput == 0 && straight &&
                   (car.direction != 1 || car.brakeInput == 1);
        }
        EXPECT_TRUE(held);
        EXPECT_LT(car.speed, 1) << "still rolling";
    }
}

TEST(AICarDriverTest, AStuckCarBacksUpAfterTwoSecondsAndDrivesOnAfterFour) {
    DriverFixture arena;
    // Penned in nose and tail, with its target straight ahead beyond the front wall.
    arena.Box("Front", {0, 1, 2.5f}, {4, 2, 1});
    arena.Box("Back", {0, 1, -2.5f}, {4, 2, 1});
    arena.Box("Left", {-1.6f, 1, 0}, {1, 2, 6});
    arena.Box("Right", {1.6f, 1, 0}, {1, 2, 6});
    arena.RebuildNavMesh();
    // Set down on its wheels: a drop would count as speed.
    auto& car = arena.Driver({0, 0.06f, 0});
    arena.Parked("Target", {0, 0, 40});
    auto& ai = DriverFixture::AI(car);

    double reversedAt = -1, forwardAt = -1;
    float maxSpeed = 0;
    bool fedReverse = true;
    double start = arena.app.app.Time().Time();
    while (forwardAt < 0 && arena.app.app.Time().Time() - start < 6) {
        int before = car.direction;
        arena.app.Frames(1);
        double now = arena.app.app.Time().Time() - start;
        maxSpeed = std::max(maxSpeed, car.speed);
        if (before == 1 && car.direction == -1)
            reversedAt = now;
        else if (before == -1 && car.direction == 1)
            forwardAt = now;
        else if (car.direction == -1 && now > reversedAt + 0.1)
            // In reverse the throttle command goes to the brake input, which backs the car up.
            fedReverse = fedReverse && car.gasInput == 0 && car.brakeInput == ai.gasInput;
    }
    // It rocks against the walls, a moment above 5 km/h now and then, which holds the timer.
    ASSERT_LT(maxSpeed, 10) << "the pen let the car get going";
    EXPECT_NEAR(reversedAt, 2, 0.1);
    EXPECT_NEAR(forwardAt, 4, 0.15);
    EXPECT_TRUE(fedReverse);
    EXPECT_EQ(ai.resetTime, 0);
}

TEST(AICarDriverTest, AnUncontrollableCarIsLeftWithTheLastCommandsAndItsTimersStand) {
    DriverFixture arena;
    auto& car = arena.Driver({0, 0.6f, 0});
    auto& first = arena.Parked("First", {30, 0, 30});
    arena.app.RunFor(1);
    auto& ai = DriverFixture::AI(car);
    car.canControl = false;
    float gas = car.gasInput, brake = car.brakeInput, steer = car.steerInput;
    float changeTimer = ai.tmpTime;
    // Another car to chase, on the other side, and time enough for a change of target.
    auto& second = arena.Parked("Second", {-30, 0, 30});
    arena.Eliminate(first);
    arena.app.RunFor(12);
    EXPECT_EQ(car.gasInput, gas);
    EXPECT_EQ(car.brakeInput, brake);
    EXPECT_EQ(car.steerInput, steer);
    EXPECT_EQ(ai.tmpTime, changeTimer);
    EXPECT_EQ(ai.targetChase.Get(), &first.Object());

    // Given back its control, it carries on from where its timer stood.
    car.canControl = true;
    arena.app.RunFor(10 - changeTimer - 0.1);
    EXPECT_EQ(ai.targetChase.Get(), &first.Object());
    arena.app.RunFor(0.2);
    EXPECT_EQ(ai.targetChase.Get(), &second.Object());
}

/// A square of four waypoints, 60 m a side, around the origin.
match::WaypointsContainer& Square(DriverFixture& arena, bool withPoints = true) {
    auto& container =
        arena.Scene().CreateObject("Waypoints").AddComponent<match::WaypointsContainer>();
    if (!withPoints)
        return container;
    const Vec3 corners[] = {{30, 0, 30}, {-30, 0, 30}, {-30, 0, -30}, {30, 0, -30}};
    for (Vec3 at : corners) {
        auto& point = arena.Scene().CreateObject("Point", &container.GetTransform());
        point.GetTransform().localPosition = at;
        container.waypoints.emplace_back(point.GetTransform());
    }
    return container;
}

TEST(AICarDriverTest, InWaypointModeItDrivesRoundTheWaypointsLapAfterLap) {
    DriverFixture arena;
    auto& container = Square(arena);
    // Between the last corner and the first, with a car it could chase: in this mode the
    // waypoints are all it follows.
    auto& car = arena.Driver({30, 0.6f, 0});
    auto& ai = DriverFixture::AI(car);
    ai._AIType = match::AIType::FollowWaypoints;
    ai.nextWaypointPassRadius = 10;
    // Slow enough to make the corners.
    ai.limitSpeed = true;
    ai.maximumSpeed = 45;
    arena.Parked("Target", {-20, 0, -20});
    arena.app.RunFor(0.5);
    EXPECT_EQ(ai.waypointsContainer.Get(), &container) << "found in the scene";
    Vec3 destination = ai.navigator->Destination();
    EXPECT_NEAR(destination.x, 30, 0.01f);
    EXPECT_NEAR(destination.z, 30, 0.01f);

    int passed = 0;
    bool inOrder = true;
    double start = arena.app.app.Time().Time();
    while (ai.lap < 2 && arena.app.app.Time().Time() - start < 90) {
        int before = ai.currentWaypoint;
        arena.app.Frames(1);
        if (ai.totalWaypointPassed > passed) {
            inOrder = inOrder && ai.currentWaypoint == (before + 1) % 4;
            passed = ai.totalWaypointPassed;
        }
    }
    EXPECT_EQ(ai.lap, 2) << "passed " << ai.totalWaypointPassed << " waypoints";
    EXPECT_EQ(ai.totalWaypointPassed, 8);
    EXPECT_EQ(ai.currentWaypoint, 0);
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(car.direction, 1) << "it never got stuck";
}

TEST(AICarDriverTest, InWaypointModeWithoutWaypointsItLogsWhyAndStandsBraked) {
    struct Case {
        const char* name;
        bool container;
        const char* error;
    };
    for (Case c : {Case{"no container", false, "Waypoints Container Couldn't Found!"},
                   Case{"an empty one", true, "Waypoints Container Doesn't Have Any Waypoints!"}}) {
        SCOPED_TRACE(c.name);
        DriverFixture arena;
        if (c.container)
            Square(arena, false);
        auto& car = arena.Driver({0, 0.6f, 0}, match::AIType::FollowWaypoints);
        arena.Parked("Target", {0, 0, 30});
        arena.app.RunFor(1.5);
        EXPECT_EQ(car.gasInput, 0);
        EXPECT_EQ(car.brakeInput, 1);
        EXPECT_LT(car.speed, 1);
        // Once a physics step: a second and a half holds 75.
        const auto& lines = arena.app.log->lines;
        auto logged = std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
            return line.level == platform::LogLevel::Error &&
                   line.text.find(c.error) != std::string::npos;
        });
        EXPECT_GE(logged, 70);
    }
}

}  // namespace
}  // namespace crumple::testing
