#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"

namespace crumple::platform {
struct AudioClip;
class SceneObject;
class VehicleController;
}  // namespace crumple::platform

namespace crumple::weapons {

class ComputerDriver;

/// The stun on every car: a hit by the stun beam kills the engine, holds the brake and switches
/// the AI driver off; once the car has stood still for StopTime everything comes back on.
class CarStopper : public platform::Component {
public:
    static constexpr float StopSpeed = 1.0f;   ///< at or below this the car stands (km/h)
    static constexpr float StopPeriod = 1.0f;  ///< between speed checks while it moves (s)
    static constexpr float StopTime = 4.0f;    ///< how long a standing car stays stopped (s)

    platform::Ref<platform::SceneObject> localEffect;      ///< shown while the car is stopped
    std::shared_ptr<const platform::AudioClip> audioClip;  ///< played once at each stop, if set
    platform::Ref<platform::VehicleController> carController;
    platform::Ref<ComputerDriver> aiCarController;  ///< none on the player's car

    /// Stops this car now; a stop under way starts over.
    void StopCar();

    /// Whether the car is stopped or waiting to restart.
    bool IsStopped() const { return stopped_; }
    int StopCount() const { return stops_; }

    void OnCreate() override;
    /// Keeps the brake held while stopped: the player's controls rewrite it every frame.
    void OnFrame() override;

    static void DescribeFields(platform::FieldList<CarStopper>& fields);

private:
    platform::Routine ReactivateCar();
    /// The end of the stop: the engine, the brakes and the driver back as they were.
    void Reactivate();
    bool StillMoving() const;

    platform::RoutineHandle reactivate_;
    bool stopped_ = false;
    int stops_ = 0;
};

}  // namespace crumple::weapons
