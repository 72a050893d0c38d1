#pragma once

#include <vector>

#include "pickups/PickUpType.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"

namespace crumple::pickups {

class Upgrade;
class UpgradeItemUI;

/// The arena HUD's upgrade items, looked up by kind.
class UpgradeUI : public platform::Component {
public:
    std::vector<platform::Ref<UpgradeItemUI>> itemUIs;

    /// The first item of `itemUIs` that serves `type`, or null.
    UpgradeItemUI* GetItem(PickUpType type) const;
    /// Hands `upgrade` the item of `type` (or none).
    void SetUI(PickUpType type, Upgrade& upgrade) const;

    static void DescribeFields(platform::FieldList<UpgradeUI>& fields);
};

}  // namespace crumple::pickups
