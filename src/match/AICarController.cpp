/*
 * Drives a car in two rhythms. OnFrame keeps the navigation agent at the front axle and draws a
 * new target when the timer is due. OnFixedStep turns the agent's desired velocity into steering,
 * gas and brake commands, feeds them to the car and then updates the stuck timer. The commands
 * stay in this component's own fields until Feed, which adapts them to the driving direction in
 * `direction`, the car's field that StuckCheck sets to 1 or -1.
 */
#include "match/AICarController.h"

#include <algorithm>
#include <cmath>

#include "match/GameController.h"
#include "match/WaypointsContainer.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace crumple::match {

using platform::Vec3;

void AICarController::OnStart() {
    carController = Object().GetComponent<platform::VehicleController>();
    carController->externalController = true;
    if (!waypointsContainer)
        waypointsContainer = GetScene().FindObjectOfType<WaypointsContainer>();

    // The agent sits on a child object and serves as a guide only: its desired velocity is read
    // for steering, while the car itself moves through its own inputs.
    auto& navigatorObject = GetScene().CreateObject("Navigator", &GetTransform());
    auto& agent = navigatorObject.AddComponent<platform::NavMeshAgent>();
    agent.radius = 1;
    agent.height = 1;
    agent.speed = 1;
    agent.angularSpeed = 100000;
    agent.acceleration = 100000;
    agent.avoidancePriority = 99;
    navigator = agent;

    auto& detectorObject = GetScene().CreateObject("Detector", &GetTransform());
    // On its own layer the big sphere meets only what the layer settings let it (pickups), not
    // every collider within 100 m.
    if (auto* world = platform::PhysicsWorld::Of(GetScene())) {
        int layer = world->Settings().LayerNamed("Detector");
        // A negative index means the settings have no such layer; the object then keeps the layer
        // it was created with.
        if (layer >= 0)
            detectorObject.SetLayer(layer);
    }
    auto& sphere = detectorObject.AddComponent<platform::SphereCollider>();
    sphere.isTrigger = true;
    sphere.radius = detectorRadius;
    detector = detectorObject;

    // Starts the timer full, so the first frame in which the car can be controlled draws a target
    // instead of waiting out a whole interval.
    tmpTime = timeToChangeTarget;
}

void AICarController::OnEnable() {
    if (auto* registry = platform::VehicleRegistry::Of(GetScene()))
        registry->AnnounceAIDriver(*this);
}

void AICarController::OnDestroy() {
    if (auto* registry = platform::VehicleRegistry::Of(GetScene()))
        registry->WithdrawAIDriver(*this);
}

void AICarController::OnFrame() {
    if (!carController || !carController->canControl)
        return;
    float frontAxle = carController->FrontLeftWheelCollider
                          ? carController->FrontLeftWheelCollider->GetTransform().localPosition.z
                          : 0;
    // Set again each frame, so the path is judged from the front axle and the agent stays with the
    // car. Without a front left wheel collider it sits at the car's origin.
    navigator->GetTransform().localPosition = Vec3::Forward() * frontAxle;

    tmpTime += GetScene().Time().DeltaTime();
    if (tmpTime >= timeToChangeTarget) {
        tmpTime = 0;
        GameController* controller = GameController::Instance();
        platform::Transform* enemy =
            controller ? controller->GetRandomEnemy(*carController) : nullptr;
        // With no controller or no enemy left the target becomes none, and ChaseTarget stops the
        // car until a later draw finds one.
        targetChase = enemy ? &enemy->Object() : nullptr;
    }
}

void AICarController::OnFixedStep() {
    // Held on the start line it would count itself stuck and set off backwards at the GO.
    if (!carController || !carController->canControl || carController->held)
        return;
    // The order matters: Navigate sets the commands that Feed passes on. CheckStuck runs last, so
    // a change of direction takes effect in the next step, for steering and pedals together.
    Navigate();
    Feed();
    CheckStuck();
}

float AICarController::NavInput() const {
    Vec3 desired = navigator->DesiredVelocity();
    float sideways = GetTransform().InverseTransformDirection(desired).x;
    // The sideways part in the car's own axes gives the steering, positive to its right. The
    // factor 1.5 reaches full lock early: 0.4 gives 0.6, and from about 0.67 on the result is 1.
    return std::clamp(1.5f * sideways, -1.0f, 1.0f);
}

void AICarController::Navigate() {
    float navInput = NavInput();
    if (_AIType == AIType::ChaseTarget) {
        ChaseTarget(navInput);
    } else {
        FollowWaypoints(navInput);
    }
}

void AICarController::ChaseTarget(float navInput) {
    if (!targetChase) {
        Stop();
        return;
    }
    if (navigator->IsOnNavMesh())
        navigator->SetDestination(targetChase->GetTransform().Position());
    Drive(navInput);
}

void AICarController::FollowWaypoints(float navInput) {
    platform::Log& log = GetScene().GetLog();
    if (!waypointsContainer) {
        log.Error("Waypoints Container Couldn't Found!");
        Stop();
        return;
    }
    auto& points = waypointsContainer->waypoints;
    if (points.empty()) {
        log.Error("Waypoints Container Doesn't Have Any Waypoints!");
        Stop();
        return;
    }
    // The list can be changed from outside between steps, so the index is brought back into range
    // before it is used.
    currentWaypoint = std::clamp(currentWaypoint, 0, static_cast<int>(points.size()) - 1);
    const auto& waypoint = points[static_cast<std::size_t>(currentWaypoint)];
    if (!waypoint) {  // a waypoint object destroyed under the driver: hold still
        Stop();
        return;
    }
    Vec3 target = waypoint->Position();
    // Taken at the car's own height, so that a waypoint above or below the road still counts as
    // passed when the car is near it on the level.
    Vec3 level{target.x, GetTransform().Position().y, target.z};
    Vec3 local = GetTransform().InverseTransformPoint(level);
    if (navigator->IsOnNavMesh())
        navigator->SetDestination(target);
    if (local.Length() < static_cast<float>(nextWaypointPassRadius)) {
        ++currentWaypoint;
        ++totalWaypointPassed;
        if (currentWaypoint >= static_cast<int>(points.size())) {
            currentWaypoint = 0;
            ++lap;
        }
    }
    Drive(navInput);
}

float AICarController::Throttle(bool changingGear, float speed, float navInput) {
    if (changingGear)
        return 0;
    if (speed < 10)
        return 1;
    // NavInput stays within -1 to 1, so the hardest curve gives 1 - 1/10 = 0.9; the floor of 0.75
    // matters only for larger values.
    return std::clamp(1 - std::abs(navInput) / 10, 0.75f, 1.0f);
}

float AICarController::Brake(float speed, float steer) {
    return speed < 25 ? 0 : 0.25f * std::abs(steer);
}

float AICarController::FedGas(int direction, float gas, bool limitSpeed, float speed,
                              float maximumSpeed) {
    if (direction != 1)
        return 0;
    if (!limitSpeed)
        return gas;
    // The fade covers the last tenth below the limit. With a maximum of 100, a speed of 90 still
    // gets full gas, 95 gets 10 × 0.05 = half, and 100 gets none.
    return gas * std::clamp(10 * (1 - speed / maximumSpeed), 0.0f, 1.0f);
}

void AICarController::StuckCheck(float& resetTime, int& direction, float speed,
                                 float forwardVelocity, float step) {
    // Time adds up only while the car is slow and not moving forward. Between 5 and 25 km/h the
    // timer is neither raised nor cleared, so separate short stops add up, and a reversing car
    // uses up its time only while slow.
    if (speed <= 5 && forwardVelocity < 1)
        resetTime += step;
    if (resetTime >= 2)
        direction = -1;
    // Tested after the reverse rule, so that at 4 s or at speed the forward direction has the last
    // word.
    if (resetTime >= 4 || speed >= 25) {
        direction = 1;
        resetTime = 0;
    }
}

void AICarController::Drive(float navInput) {
    const auto& car = *carController;
    gasInput = Throttle(car.changingGear, car.speed, navInput);
    // In reverse the sign flips, because the nose swings the other way: a wish of 0.6 to the right
    // becomes -0.6.
    steerInput = std::clamp(navInput, -1.0f, 1.0f) * static_cast<float>(car.direction);
    brakeInput = Brake(car.speed, steerInput);
}

void AICarController::Stop() {
    steerInput = 0;
    gasInput = 0;
    brakeInput = 1;
}

void AICarController::Feed() {
    auto& car = *carController;
    car.gasInput = FedGas(car.direction, gasInput, limitSpeed, car.speed, maximumSpeed);
    if (smoothedSteer) {
        // Closes a fixed share of the gap to the command each step; a step of 0.02 s would close
        // 40%. The cap at 1 keeps it from overshooting.
        float step = std::min(1.0f, 20 * platform::GameTime::FixedStep);
        car.steerInput += (steerInput - car.steerInput) * step;
    } else {
        car.steerInput = steerInput;
    }
    // In reverse FedGas gives no gas, and the throttle command goes to the car's brake input
    // instead, which is how the car is driven backwards.
    car.brakeInput = car.direction == 1 ? brakeInput : gasInput;
}

void AICarController::CheckStuck() {
    auto& car = *carController;
    // Without a rigid body the forward speed counts as 0, so only the car's `speed` decides
    // whether it is stuck.
    Vec3 velocity = car.rigid ? car.rigid->Velocity() : Vec3::Zero();
    float forward = GetTransform().InverseTransformDirection(velocity).z;
    StuckCheck(resetTime, car.direction, car.speed, forward, platform::GameTime::FixedStep);
}

void AICarController::DescribeFields(platform::FieldList<AICarController>& fields) {
    fields.Field("_AIType", &AICarController::_AIType)
        .Range(0, 1)  // FollowWaypoints or ChaseTarget
        .Field("detectorRadius", &AICarController::detectorRadius)
        .Range(0, platform::MaxTripleValue)
        .Field("limitSpeed", &AICarController::limitSpeed)
        .Field("maximumSpeed", &AICarController::maximumSpeed)
        .Range(0, 1000)
        .Field("smoothedSteer", &AICarController::smoothedSteer)
        .Field("waypointsContainer", &AICarController::waypointsContainer)
        .Field("nextWaypointPassRadius", &AICarController::nextWaypointPassRadius)
        .Range(0, platform::MaxTripleValue);
}

}  // namespace crumple::match
