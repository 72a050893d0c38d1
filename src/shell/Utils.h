#pragma once

#include "platform/physics/LayerMask.h"

namespace crumple::shell {

/// Operations that interface controls call, and the layer test shared by the game.
class Utils {
public:
    /// Whether bit (`layer` mod 32) of the mask is set.
    static bool IsMaskContainsLayer(platform::LayerMask mask, int layer) {
        std::uint32_t bit = std::uint32_t{1} << (static_cast<unsigned>(layer) & 31u);
        return (mask.bits | bit) == mask.bits;
    }
};

}  // namespace crumple::shell
