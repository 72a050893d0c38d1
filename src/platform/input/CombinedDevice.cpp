/*
 * Reads each added device in turn and merges the answers into one set of controls.
 */
#include "platform/input/CombinedDevice.h"

#include <algorithm>

namespace crumple::platform {

DriverControls CombinedDevice::Read(Scene& scene, const CarView& car) {
    DriverControls all;
    for (const auto& device : devices_) {
        DriverControls c = device->Read(scene, car);
        all.throttle = std::max(all.throttle, c.throttle);
        all.brake = std::max(all.brake, c.brake);
        all.handbrake = std::max(all.handbrake, c.handbrake);
        all.boost = std::max(all.boost, c.boost);
        all.steer += c.steer;
    }
    // Clamped only after the whole sum: 1, 1 and -1 give 1, while clamping at each step would give
    // 0.
    all.steer = std::clamp(all.steer, -1.0f, 1.0f);
    return all;
}

}  // namespace crumple::platform
