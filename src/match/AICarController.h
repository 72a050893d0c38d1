#pragma once

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"
#include "weapons/ComputerDriver.h"

namespace crumple::platform {
class NavMeshAgent;
class SceneObject;
class VehicleController;
}  // namespace crumple::platform

namespace crumple::match {

class WaypointsContainer;

enum class AIType { FollowWaypoints = 0, ChaseTarget = 1 };

/// The driver of an opponent car: every physics step it steers, throttles and brakes its car
/// toward the car it chases, along the navigation mesh, and backs out when it is stuck. Its
/// target is a random live car, changed every 10 seconds.
class AICarController : public weapons::ComputerDriver {
public:
    platform::Ref<platform::VehicleController> carController;
    AIType _AIType = AIType::FollowWaypoints;
    platform::Ref<platform::SceneObject> targetChase;  ///< the car being chased, or none
    float timeToChangeTarget = 10;                     ///< (s) between target changes
    float tmpTime = 0;                                 ///< (s) since the last target change
    platform::Ref<platform::NavMeshAgent> navigator;
    platform::Ref<platform::SceneObject> detector;
    float detectorRadius = 100;
    float steerInput = 0;  ///< -1 to 1, this step's command before feeding
    float gasInput = 0;    ///< 0 to 1
    float brakeInput = 0;  ///< 0 to 1
    float resetTime = 0;   ///< (s) stuck timer
    bool limitSpeed = false;
    float maximumSpeed = 100;  ///< (km/h)
    bool smoothedSteer = true;

    platform::Ref<WaypointsContainer> waypointsContainer;
    int currentWaypoint = 0;
    int nextWaypointPassRadius = 40;
    int lap = 0;
    int totalWaypointPassed = 0;

    void OnStart() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnFixedStep() override;
    void OnDestroy() override;

    static void DescribeFields(platform::FieldList<AICarController>& fields);

    // The driving rules, one step at a time.
    /// Throttle: none while shifting, full below 10 km/h, easing off slightly in curves.
    static float Throttle(bool changingGear, float speed, float navInput);
    /// Brake: none below 25 km/h, a light brake in curves above.
    static float Brake(float speed, float steer);
    /// The throttle fed to the car: none unless driving forward; faded near the speed limit.
    static float FedGas(int direction, float gas, bool limitSpeed, float speed, float maximumSpeed);
    /// The stuck timer: reverse after 2 s slow and not moving forward, forward again after 4 s
    /// or at 25 km/h.
    static void StuckCheck(float& resetTime, int& direction, float speed, float forwardVelocity,
                           float step);

private:
    void Navigate();
    void ChaseTarget(float navInput);
    void FollowWaypoints(float navInput);
    void Drive(float navInput);
    void Stop();
    void Feed();
    void CheckStuck();
    float NavInput() const;
};

}  // namespace crumple::match
