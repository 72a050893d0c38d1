#pragma once

#include <string>
#include <vector>

#include "Draft.h"

namespace crumple::modelgen {

/// The look of one pickup kind: the token's saturated colour and the icon stamped through it.
struct PickupStyle {
    std::string name;  ///< the pickup kind: "Nitro", "Fix", "Damage", "Armor", "Mine", "StunBeam"
    Color token;
};

/// The six pickups, in the order of their kinds.
const std::vector<PickupStyle>& PickupStyles();

/// A pickup: a round token standing on edge, about 1.3 m across, centred on the model's
/// origin and facing ±z, with its icon raised on both faces. Nodes: "Token" and "Token/Icon",
/// so the token can spin and bob with its icon.
DraftModel BuildPickup(const PickupStyle& style);

}  // namespace crumple::modelgen
