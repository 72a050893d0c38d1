#pragma once

#include <memory>
#include <vector>

namespace crumple::platform {
class Scene;
}

namespace crumple::bench {

/// The baseline of the vehicle step: a bare Bullet world built from a scene's data, with what
/// the engine makes of it and nothing else. Each static BoxCollider becomes a static box, each
/// car (a VehicleController with its Rigidbody, box colliders and wheels) a compound body with a
/// btRaycastVehicle, given the drive and steering its engine twin took in its last step.
class RawVehicleWorld {
public:
    explicit RawVehicleWorld(platform::Scene& scene);
    ~RawVehicleWorld();
    RawVehicleWorld(const RawVehicleWorld&) = delete;
    RawVehicleWorld& operator=(const RawVehicleWorld&) = delete;

    /// One physics step: the vehicles, then the world (s).
    void Step(float seconds);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace crumple::bench
