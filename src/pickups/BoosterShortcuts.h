#pragma once

#include "pickups/PickUpType.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"

namespace crumple::pickups {

class UseBoosterUI;

/// The keyboard and gamepad way to the HUD's nitro, mine and beam controls: holding the nitro
/// key burns like holding the touch control, the mine and beam keys press their buttons.
class BoosterShortcuts : public platform::Component {
public:
    platform::Ref<UseBoosterUI> booster;  ///< the one on this object when left empty

    void OnCreate() override;
    void OnFrame() override;
    /// A burn held by key ends with the HUD (pause menu, end of match).
    void OnDisable() override;

    static void DescribeFields(platform::FieldList<BoosterShortcuts>& fields);

private:
    /// A key pressed for a control that takes no presses (an empty tank, no charge left) is told
    /// so as a touch on it would be.
    void RefuseIfEmpty(PickUpType type) const;

    bool nitroHeld_ = false;
};

}  // namespace crumple::pickups
