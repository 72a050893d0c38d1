/*
 * Reacts to a dent by showing the part's hit effect and by paying the player coins. The effect
 * goes to the FxParticles found up the part's hierarchy, and is dropped while one is still live
 * there. Rewards need a recorded contact with another car; the dented part then counts either as
 * the player's own, paid by dent size, or as an opponent's, paid a flat bonus.
 */
#include "combat/DentRules.h"

#include <cmath>

#include "combat/Car1.h"
#include "combat/CombatReferee.h"
#include "combat/DeformableMesh.h"
#include "combat/FxParticles.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/Scene.h"

namespace crumple::combat {

namespace {

// Both limits are squared radii: 0.1 means a dent radius of about 0.32, 0.025 about 0.16.
constexpr float PlayerHullMinRadius2 = 0.1f;
constexpr float OpponentMinRadius2 = 0.025f;
constexpr int BonusForDamagedPlayer = 2000;

}  // namespace

void DentRules::ShowHitEffect(DeformableMesh& part, platform::Vec3 p, platform::Vec3 f) {
    if (!part.fx || !part.MeshFilter)
        return;
    auto* holder = part.Object().GetComponentInParent<FxParticles>();
    if (!holder || holder->particle)
        return;
    // The dent point lives in the mesh holder's space, which is where the effect is placed; on
    // a part that sits on its own holder this is the part's object itself.
    const platform::Transform& space = part.MeshFilter->GetTransform();
    platform::Vec3 position = space.TransformPoint(p);
    platform::Quat rotation = space.Rotation() * platform::Quat::Euler(f);
    holder->Show(part.fx, position, rotation, EffectSeconds);
}

void DentRules::PayDentRewards(DeformableMesh& part, float r) {
    auto* referee = part.GetScene().FindObjectOfType<CombatReferee>();
    if (!part.LastContact || !referee || !referee->PaysRewards())
        return;
    platform::SceneObject* other = part.LastContact->otherBody.Get();
    Car1* otherCar = other ? other->GetComponent<Car1>() : nullptr;
    if (!otherCar)
        return;
    float rho2 = r * r;
    if (part.isPlayer) {
        if (rho2 < PlayerHullMinRadius2)
            return;
        // Pays in steps of 100, rounded up: r = 0.5 gives 0.25, then 2.5, then 3, so 300 coins.
        int coins = static_cast<int>(std::ceil(rho2 * 10)) * 100;
        part.coinsPaid += referee->AddReward(coins);
        referee->CheerHit();
        return;
    }
    DeformableMesh* playerHull = otherCar->CarHullDeformable.Get();
    if (rho2 < OpponentMinRadius2 || !playerHull || !playerHull->isPlayer)
        return;
    if (playerHull->StructuralDamage() / DeformableMesh::DamageRate >= 1) {
        part.coinsPaid += referee->AddReward(BonusForDamagedPlayer);
    }
}

}  // namespace crumple::combat
