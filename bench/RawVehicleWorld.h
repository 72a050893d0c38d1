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
/// The same cars, wheels, tuning, swept tests and one fixed step; what it leaves out is the
/// game's side: no drivetrain or steering of its own (it copies them), no brakes, grip changes
/// or air drag, no wheel reports, no poses written to transforms or bounds set after the step,
/// no contact or trigger reports. Its vehicles run as Bullet actions after the world moves the
/// bodies; the engine's run before the step.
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
