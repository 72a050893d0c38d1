#pragma once

#include <functional>
#include <vector>

#include "pickups/PickUpType.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"

namespace crumple::pickups {

/// An event without arguments whose handlers are keyed by their owner, so that an owner can
/// take back what it added. The same owner may subscribe several times; each removal takes
/// back one subscription.
class RewardEvent {
public:
    void Add(const void* owner, std::function<void()> handler);
    /// Takes back the owner's latest subscription; nothing when it has none.
    void Remove(const void* owner);
    bool HasHandlers() const { return !handlers_.empty(); }
    /// Calls every handler in subscription order; a handler may add or remove others.
    void Raise() const;

private:
    struct Handler {
        const void* owner;
        std::function<void()> call;
    };
    std::vector<Handler> handlers_;
};

/// One HUD item of an upgrade kind: an indicator whose fill shows the level, time or cooldown
/// left, and a button that offers a rewarded video for one free pickup of the kind.
class UpgradeItemUI : public platform::Component {
public:
    platform::Ref<platform::Image> indicator;        ///< filled 0 (empty) to 1 (full)
    platform::Ref<platform::SceneObject> adsButton;  ///< shown or hidden as a whole
    PickUpType type = PickUpType::Nitro;
    /// Raised when a rewarded video started from this item pays out.
    RewardEvent OnReward;

    PickUpType Type() const { return type; }
    /// The indicator's fill; the image keeps it within 0 to 1.
    void SetValue(float value);
    /// Shows or hides the rewarded-video button.
    void AdsActive(bool isActive);
    /// Bound to the rewarded-video button: asks the ad manager for a video whose payout raises
    /// OnReward. Does nothing while the game has no ad manager.
    void ShowRewarded();

    template <class T>
    static platform::FieldList<T>& DescribeItemFields(platform::FieldList<T>& fields) {
        return fields.Field("indicator", &UpgradeItemUI::indicator)
            .Field("adsButton", &UpgradeItemUI::adsButton)
            .Field("pickUpType", &UpgradeItemUI::type);
    }
    static void DescribeFields(platform::FieldList<UpgradeItemUI>& fields);
    template <class T>
    static platform::OperationList<T>& DescribeItemOperations(
        platform::OperationList<T>& operations) {
        return operations.Operation("ShowRewarded", &UpgradeItemUI::ShowRewarded);
    }
    static void DescribeOperations(platform::OperationList<UpgradeItemUI>& operations) {
        DescribeItemOperations(operations);
    }

private:
    void Reward();
};

}  // namespace crumple::pickups
