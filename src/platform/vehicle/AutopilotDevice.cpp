#include "platform/vehicle/AutopilotDevice.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "platform/core/GameTime.h"
#include "platform/scene/Scene.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace crumple::platform {

namespace {

std::optional<Vec3> NearestTarget(const std::vector<VehicleController*>& cars, const CarView& car) {
    std::optional<Vec3> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (VehicleController* other : cars) {
        if (&other->Object() == car.object || !other->canControl)
            continue;
        Vec3 p = other->GetTransform().Position();
        float d = (p - car.position).SquaredLength();
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    return best;
}

/// Signed angle from the car's heading to the target on the ground plane, right positive.
float HeadingError(const CarView& car, Vec3 target) {
    Vec3 to = target - car.position;
    float ahead = car.forward.x * to.x + car.forward.z * to.z;
    float right = car.forward.z * to.x - car.forward.x * to.z;
    return std::atan2(right, ahead) * 180.0f / std::numbers::pi_v<float>;
}

}  // namespace

DriverControls AutopilotDevice::Read(Scene& scene, const CarView& car) {
    DriverControls c;
    scene.FindObjectsOfType(cars_);
    std::optional<Vec3> target = NearestTarget(cars_, car);
    const VehicleRegistry* registry = VehicleRegistry::Of(scene);
    std::optional<Vec3> errandAt = registry ? registry->AutopilotErrand() : std::nullopt;
    // An errand only while there is still someone to fight: the last car standing has won.
    bool errand = target && errandAt;
    if (errand)
        target = errandAt;
    if (!target) {
        stuckFor_ = 0;
        shovingFor_ = 0;
        chargeLeft_ = 0;
        backOutLeft_ = 0;
        backingOff_ = false;
        c.brake = car.direction > 0 ? 1.0f : 0.0f;
        return c;
    }
    float seconds = scene.Time().DeltaTime();
    float steer = std::clamp(HeadingError(car, *target) / fullSteerAngle, -1.0f, 1.0f);
    if (backingOff_ && Distance(*target, car.position) >= runUpDistance)
        backOutLeft_ = 0;
    if (backOutLeft_ > 0) {
        backOutLeft_ -= seconds;
        // Reversing turns the car the other way round, so steer against the target's side.
        c.brake = 1;
        c.steer = -steer;
        return c;
    }
    stuckFor_ = car.speed < stuckSpeed ? stuckFor_ + seconds : 0;
    chargeLeft_ = std::max(chargeLeft_ - seconds, 0.0f);
    bool shoving = !errand && chargeLeft_ == 0 && car.speed < shoveSpeed &&
                   Distance(*target, car.position) < shoveRange;
    shovingFor_ = shoving ? shovingFor_ + seconds : 0;
    backingOff_ = false;
    if (stuckFor_ >= stuckSeconds) {
        backOutLeft_ = backOutSeconds;
    } else if (shovingFor_ >= shoveSeconds) {
        backOutLeft_ = backOffSeconds;
        chargeLeft_ = chargeSeconds;
        backingOff_ = true;
    }
    if (backOutLeft_ > 0) {
        stuckFor_ = 0;
        shovingFor_ = 0;
    }
    // With the car still in reverse, the gas pedal brakes until it rolls forward again.
    c.throttle = 1;
    c.steer = steer;
    return c;
}

}  // namespace crumple::platform
