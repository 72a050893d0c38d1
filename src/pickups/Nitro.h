#pragma once

#include "pickups/Upgrade.h"

namespace crumple::platform {
class SceneObject;
class VehicleController;
}  // namespace crumple::platform

namespace crumple::pickups {

class UsableUpgradeItemUI;

/// The nitro tank, 0 to 100 units: a pickup fills it, and while the player holds the nitro
/// control the engine runs at the boost torque and the flame shows, one unit every 0.1 s.
class Nitro : public Upgrade {
public:
    static constexpr int MaxValue = 100;
    static constexpr int ConsumeValue = 1;
    static constexpr float TimeStep = 0.1f;  ///< (s) per unit burnt

    float torque = 400;                                   ///< engine torque while burning (N m)
    platform::Ref<platform::SceneObject> nitroParticles;  ///< the flame, shown while burning
    platform::Ref<platform::VehicleController> carController;
    float defaultTorque = 0;  ///< the car's own torque, restored whenever the burn stops

    Nitro() { type = PickUpType::Nitro; }

    int Value() const { return value; }
    /// Sets the tank level and shows it: indicator, video button (unless full) and use button.
    void SetValue(int v);

    /// Fills the tank; a running burn goes on.
    void OnPickUp() override;
    using Upgrade::Use;
    /// Pressing the nitro control starts the burn, releasing stops it.
    void Use(bool isStart);

    void OnCreate() override;

    static void DescribeFields(platform::FieldList<Nitro>& fields);

protected:
    void StartStep() override;
    void DisableStep() override;

private:
    UsableUpgradeItemUI* UsableUI();
    platform::Routine Consume();

    platform::Ref<UsableUpgradeItemUI> usableUI;
};

}  // namespace crumple::pickups
