#pragma once

#include <array>
#include <map>
#include <set>

#include "pickups/PickUpType.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"

namespace crumple::pickups {

class Upgrade;

/// Files a car's upgrades by kind and hands them the pickups the car drives through. Opponents
/// ignore the kinds they never use (nitro and the weapons).
class CarPickUpManager : public platform::Component {
public:
    std::map<PickUpType, platform::Ref<Upgrade>> upgrades;
    std::set<PickUpType> aiIgnoreTypes{PickUpType::Nitro, PickUpType::Mine, PickUpType::StunBeam};

    bool IsPlayer() const { return isPlayer; }
    /// Set once per car right after it is spawned; true also subscribes the upgrades to their
    /// HUD items' rewards, so each further assignment of true subscribes once more.
    void SetIsPlayer(bool value);

    /// One pickup of `type` for this car; nothing when the car ignores or lacks the kind.
    void PickUp(PickUpType type);
    /// The pickups this car drove through so far, by kind, whether it could use them or not.
    const std::array<int, PickUpTypeCount>& Taken() const { return taken_; }
    /// The car's upgrade of `type`, if it has one.
    bool TryGetUpgrage(PickUpType type, Upgrade*& upgrade) const;

    /// Collects the car's upgrades and attaches the scene's HUD items to them.
    void OnCreate() override;

private:
    bool isPlayer = false;
    std::array<int, PickUpTypeCount> taken_{};
};

}  // namespace crumple::pickups
