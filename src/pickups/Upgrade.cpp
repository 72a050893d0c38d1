#include "pickups/Upgrade.h"

#include "pickups/UpgradeItemUI.h"

namespace crumple::pickups {

UpgradeItemUI* Upgrade::UpgradeUI() const {
    return upgradeUI_.Get();
}

void Upgrade::SetUpgradeUI(UpgradeItemUI* item) {
    upgradeUI_ = item;
}

void Upgrade::SubsribeUI() {
    if (!AreNotifyUI())
        return;
    // A destroyed upgrade has unsubscribed already; the reference keeps a stray call harmless.
    upgradeUI_->OnReward.Add(this, [self = platform::Ref<Upgrade>(this)] {
        if (self)
            self->OnPickUp();
    });
}

void Upgrade::StartStep() {
    NotifyUI(0);
}

void Upgrade::DisableStep() {
    StopAllRoutines();
    // Whoever subscribed takes it back, the player's car or not: an item outlives its car.
    if (upgradeUI_)
        upgradeUI_->OnReward.Remove(this);
}

void Upgrade::NotifyUI(float fill) {
    if (AreNotifyUI())
        upgradeUI_->SetValue(fill);
}

void Upgrade::NotifyAdsUI(bool isActive) {
    if (AreNotifyUI())
        upgradeUI_->AdsActive(isActive);
}

}  // namespace crumple::pickups
