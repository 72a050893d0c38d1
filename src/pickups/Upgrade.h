#pragma once

#include <cstdint>

#include "pickups/PickUpType.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"

namespace crumple::pickups {

class UpgradeItemUI;

/// A car's upgrade of one pickup kind: it receives the pickups of that kind (from the arena or
/// from a rewarded video on its HUD item) and keeps that item up to date. The base class's HUD
/// notifications reach the item only on the player's car.
class Upgrade : public platform::Component {
public:
    PickUpType type = PickUpType::Nitro;  ///< the kind served; must match the class
    /// Per kind: charges of a weapon, tank level of the nitro, health per repair.
    std::int32_t value = 0;

    PickUpType Type() const { return type; }
    UpgradeItemUI* UpgradeUI() const;
    void SetUpgradeUI(UpgradeItemUI* item);
    bool IsPlayer() const { return isPlayer_; }
    void SetIsPlayer(bool isPlayer) { isPlayer_ = isPlayer; }
    /// On the player's car with a HUD item: the base-class notifications reach the HUD.
    bool AreNotifyUI() const { return isPlayer_ && UpgradeUI(); }

    /// Subscribes OnPickUp to the HUD item's reward, on the player's car only. Each call
    /// subscribes once more.
    void SubsribeUI();

    /// One pickup of this kind.
    virtual void OnPickUp() = 0;
    /// Deploys one charge; only the deployable weapons do anything.
    virtual void Use() {}

    void OnStart() override { StartStep(); }
    void OnDisable() override { DisableStep(); }

    /// The fields every upgrade shares; each upgrade type lists them first in its own.
    template <class T>
    static platform::FieldList<T>& DescribeUpgradeFields(platform::FieldList<T>& fields) {
        return fields.Field("pickUpType", &Upgrade::type).Field("value", &Upgrade::value);
    }

protected:
    /// Before the first frame; by default the indicator starts empty.
    virtual void StartStep();
    /// When disabled or removed: stops the routines and takes back the reward subscription.
    virtual void DisableStep();
    /// Sets the HUD indicator (0 empty, 1 full), on the player's car only.
    void NotifyUI(float fill);
    /// Shows or hides the HUD item's rewarded-video button, on the player's car only.
    void NotifyAdsUI(bool isActive);

private:
    platform::Ref<UpgradeItemUI> upgradeUI_;
    bool isPlayer_ = false;
};

}  // namespace crumple::pickups
