#pragma once

#include "platform/core/Vec3.h"

namespace crumple::combat {

class DeformableMesh;

/// The two game rules that ride on every dent that changed a part's mesh.
class DentRules {
public:
    /// Shows the part's hit effect at the dent point `p` (holder-local), turned by the push
    /// `f` read as Euler angles, unless the car already shows one (see FxParticles).
    static void ShowHitEffect(DeformableMesh& part, platform::Vec3 p, platform::Vec3 f);
    /// Pays the player for dents of radius `r` made in fights involving the player's car.
    static void PayDentRewards(DeformableMesh& part, float r);

    static constexpr float EffectSeconds = 5;
};

}  // namespace crumple::combat
