#pragma once

#include "pickups/UpgradeItemUI.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace crumple::pickups {

/// The HUD item of an upgrade the player uses by hand (nitro, mine, stun beam): besides the
/// indicator and the video button, a counter of charges and a use button.
class UsableUpgradeItemUI : public UpgradeItemUI {
public:
    platform::Ref<platform::Text> amountText;
    platform::Ref<platform::Button> useButton;

    /// Shows the number of charges; none left also turns the use button off.
    void SetAmount(int amount);
    /// Hides the counter (the nitro shows a level instead).
    void DisableAmount();
    /// Whether the use button accepts presses.
    void SetInteracable(bool isInteractable);

    static void DescribeFields(platform::FieldList<UsableUpgradeItemUI>& fields);
    static void DescribeOperations(platform::OperationList<UsableUpgradeItemUI>& operations) {
        DescribeItemOperations(operations);
    }
};

}  // namespace crumple::pickups
