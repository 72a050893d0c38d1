#pragma once

#include "pickups/PickUpType.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"

namespace crumple::pickups {

class CarPickUpManager;

/// The target of the HUD's use buttons and of the nitro control: routes them to the player's
/// car. Keyboard and gamepad shortcuts press the same operations.
class UseBoosterUI : public platform::Component {
public:
    CarPickUpManager* PlayerCar() const { return playerCar_.Get(); }
    /// Set by the arena spawner right after the player's car is created.
    void SetPlayerCar(CarPickUpManager* car);

    /// Bound to the nitro control: true when pressed, false when released.
    void OnNitroUsing(bool isUsing);
    /// Bound to the weapon buttons with the kind as a plain number (4 mine, 5 beam).
    void Use(int type) { Use(static_cast<PickUpType>(type)); }
    /// Deploys one charge of the player's upgrade of `type`; kinds that deploy nothing ignore it.
    void Use(PickUpType type);

    static void DescribeOperations(platform::OperationList<UseBoosterUI>& operations);

private:
    platform::Ref<CarPickUpManager> playerCar_;
};

}  // namespace crumple::pickups
