/*
 * Turns each frame's input into calls on the HUD's UseBoosterUI. Nitro is forwarded only when its
 * held state changes, mine and beam once per press, and each press first gives an empty control
 * the chance to refuse.
 */
#include "pickups/BoosterShortcuts.h"

#include "pickups/PickUpType.h"
#include "pickups/UsableUpgradeItemUI.h"
#include "pickups/UseBoosterUI.h"
#include "platform/app/InputSystem.h"
#include "platform/input/InputState.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"

namespace crumple::pickups {

void BoosterShortcuts::OnCreate() {
    if (!booster)
        booster = Object().GetComponent<UseBoosterUI>();
}

void BoosterShortcuts::OnFrame() {
    const platform::InputState* input = platform::InputSystem::Of(GetScene());
    if (!input || !booster)
        return;
    // Only the changes press or release: a key held down is one press of the hold control.
    bool held = input->IsHeld(platform::InputAction::Nitro);
    if (held != nitroHeld_) {
        nitroHeld_ = held;
        // Only a press can be refused; the release is always passed on, so a burn can end.
        if (held)
            RefuseIfEmpty(PickUpType::Nitro);
        booster->OnNitroUsing(held);
    }
    if (input->WasPressed(platform::InputAction::Mine)) {
        // Checked before the use: if this press spent the last charge, a later check could refuse
        // a press that worked.
        RefuseIfEmpty(PickUpType::Mine);
        booster->Use(PickUpType::Mine);
    }
    if (input->WasPressed(platform::InputAction::Beam)) {
        RefuseIfEmpty(PickUpType::StunBeam);
        booster->Use(PickUpType::StunBeam);
    }
}

void BoosterShortcuts::RefuseIfEmpty(PickUpType type) const {
    for (UsableUpgradeItemUI* item : GetScene().FindObjectsOfType<UsableUpgradeItemUI>()) {
        platform::Button* use = item->useButton.Get();
        if (item->Type() == type && use && !use->interactable)
            use->Refuse();
    }
}

void BoosterShortcuts::OnDisable() {
    // A release is sent only if a press was, and clearing the flag makes a key still down after
    // re-enabling count as a new press.
    if (nitroHeld_ && booster)
        booster->OnNitroUsing(false);
    nitroHeld_ = false;
}

void BoosterShortcuts::DescribeFields(platform::FieldList<BoosterShortcuts>& fields) {
    fields.Field("booster", &BoosterShortcuts::booster);
}

}  // namespace crumple::pickups
