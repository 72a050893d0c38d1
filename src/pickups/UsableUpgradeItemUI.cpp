/*
 * Drives the charge counter and use button of a hand-used upgrade, leaving out whichever widget is
 * not set.
 */
#include "pickups/UsableUpgradeItemUI.h"

#include <string>

#include "platform/scene/FieldCodec.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace crumple::pickups {

void UsableUpgradeItemUI::SetAmount(int amount) {
    if (amountText)
        amountText->text = std::to_string(amount);
    // This only ever turns the button off: going from 0 to 2 charges leaves it off until
    // SetInteracable(true) is called.
    if (amount <= 0)
        SetInteracable(false);
}

void UsableUpgradeItemUI::DisableAmount() {
    if (amountText)
        amountText->Object().SetActive(false);
}

void UsableUpgradeItemUI::SetInteracable(bool isInteractable) {
    if (useButton)
        useButton->SetInteractable(isInteractable);
}

void UsableUpgradeItemUI::DescribeFields(platform::FieldList<UsableUpgradeItemUI>& fields) {
    DescribeItemFields(fields)
        .Field("amountText", &UsableUpgradeItemUI::amountText)
        .Field("useButton", &UsableUpgradeItemUI::useButton);
}

}  // namespace crumple::pickups
