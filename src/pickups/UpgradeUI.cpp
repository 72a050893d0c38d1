/*
 * Finds the HUD item for an upgrade kind and hands it to the upgrade, passing null when nothing
 * matches.
 */
#include "pickups/UpgradeUI.h"

#include "pickups/Upgrade.h"
#include "pickups/UpgradeItemUI.h"
#include "platform/scene/FieldCodec.h"

namespace crumple::pickups {

UpgradeItemUI* UpgradeUI::GetItem(PickUpType type) const {
    for (const auto& item : itemUIs) {
        // Testing the reference first skips an empty slot instead of dereferencing it.
        if (item && item->Type() == type)
            return item.Get();
    }
    return nullptr;
}

void UpgradeUI::SetUI(PickUpType type, Upgrade& upgrade) const {
    upgrade.SetUpgradeUI(GetItem(type));
}

void UpgradeUI::DescribeFields(platform::FieldList<UpgradeUI>& fields) {
    fields.Field("itemUIs", &UpgradeUI::itemUIs);
}

}  // namespace crumple::pickups
