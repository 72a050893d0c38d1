#include "combat/CarDamage.h"

#include <algorithm>
#include <cmath>

#include "combat/CarHealth.h"
#include "platform/core/GameTime.h"
#include "platform/core/Saturate.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "shell/Utils.h"

namespace crumple::combat {

void DamageAction::operator()(int amount) const {
    if (health)
        health->Damage(amount);
}

void CarDamage::OnCreate() {
    carHealth = Object().GetComponent<CarHealth>();
    NextCollisionTime = GetScene().Time().Time();
    currentDamageRatio = BaseDamageValue;
}

void CarDamage::OnUpgrade(bool isUpgrade) {
    currentDamageRatio = isUpgrade ? damageRatio : BaseDamageValue;
}

void CarDamage::OnCollisionBegin(const platform::Collision& collision) {
    double now = GetScene().Time().Time();
    if (now < NextCollisionTime)
        return;
    for (const auto& own : localColliders) {
        if (own.Get() == collision.otherCollider)
            return;
    }
    float s = collision.relativeVelocity.Length();
    float f = std::clamp(s / maxDmamageSpeed, 0.0f, 1.0f);
    float r = GetScene().GetRandom().Range(minRandomRatio, maxRandomRatio);
    int layer = collision.otherLayer;
    platform::Vec3 n =
        collision.contacts.empty() ? platform::Vec3::Zero() : collision.contacts.front().normal;
    float threshold = minRelativeSpeedToDamage;
    damageAction = {};
    float d = r * (f * collisionDamage);

    if (shell::Utils::IsMaskContainsLayer(damageSelf, layer)) {
        platform::Vec3 up = GetTransform().Up();
        if (platform::Dot(-up, n) < DownThrashold)
            threshold = minRelativeSpeedToDamage * DownSpeedRatio;
        damageAction = {carHealth};
    } else if (shell::Utils::IsMaskContainsLayer(damageOther, layer)) {
        d *= currentDamageRatio;
        platform::SceneObject* root = collision.otherRoot;
        if (root && platform::Dot(root->GetTransform().Forward(), n) > forwardThrashold) {
            d *= ForwardDamageRatio;
        }
        if (root) {
            if (auto* victim = root->GetComponent<CarHealth>())
                damageAction = {victim};
        }
    } else {
        return;
    }
    if (s <= threshold)
        return;
    if (damageAction)
        damageAction(platform::TruncToInt(d));
    NextCollisionTime = now + Cooldown;
}

void CarDamage::DescribeFields(platform::FieldList<CarDamage>& fields) {
    // The impact speed is divided by maxDmamageSpeed.
    fields.Field("collisionDamage", &CarDamage::collisionDamage)
        .Min(0)
        .Field("minRelativeSpeedToDamage", &CarDamage::minRelativeSpeedToDamage)
        .Min(0)
        .Field("maxDmamageSpeed", &CarDamage::maxDmamageSpeed)
        .Above(0)
        .Field("minRandomRatio", &CarDamage::minRandomRatio)
        .Min(0)
        .Field("maxRandomRatio", &CarDamage::maxRandomRatio)
        .Min(0)
        .Field("damageRatio", &CarDamage::damageRatio)
        .Min(0)
        .Field("localColliders", &CarDamage::localColliders)
        .Field("damageSelf", &CarDamage::damageSelf)
        .Field("damageOther", &CarDamage::damageOther);
}

}  // namespace crumple::combat
