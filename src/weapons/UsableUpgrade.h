#pragma once

#include "pickups/Upgrade.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"

namespace crumple::platform {
class Transform;
}

namespace crumple::pickups {
class UsableUpgradeItemUI;
}

namespace crumple::weapons {

/// A weapon the player deploys by hand (the mine, the stun beam): each pickup adds a charge,
/// each use spends one and creates the weapon from its template at `place`, and uses are at
/// least `cooldown` apart. It keeps the HUD item's counter, use button and cooldown indicator.
class UsableUpgrade : public pickups::Upgrade {
public:
    platform::TemplateRef weaponTemplate;      ///< what one use creates
    platform::Ref<platform::Transform> place;  ///< where on the car it is created
    float cooldown = 10;                       ///< least time between two uses (s)
    /// True: the weapon is created under `place` and moves with the car; false: it is left in
    /// the scene at `place`'s pose.
    bool isChild = false;
    double nextUseTime = 0;  ///< game time since the start of the run of the next use (s)
    platform::Ref<pickups::UsableUpgradeItemUI> usableUI;

    /// One more charge; the cooldown stays as it is.
    void OnPickUp() override;
    /// Deploys one charge, unless none is left or the cooldown still runs.
    void Use() override;

    /// Whether Use would deploy a charge now.
    bool CanUse() const;
    /// How many charges were deployed.
    int UseCount() const { return uses_; }

    static void DescribeFields(platform::FieldList<UsableUpgrade>& fields);

protected:
    void StartStep() override;

private:
    pickups::UsableUpgradeItemUI* UsableUI();
    void NotifyUsableUI();
    platform::Routine NotifyIndicator();
    double GameTime() const;

    int uses_ = 0;
};

}  // namespace crumple::weapons
