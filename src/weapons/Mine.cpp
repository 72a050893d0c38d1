/*
 * Explodes a dropped mine either when a car touches it or when the fuse started in OnStart runs
 * out; both paths end in Activate. The touching car takes `damage` directly and is noted as the
 * activator, so that the blast can leave it out of `inderectDamage` while still pushing it.
 * Activate then swaps the model for the explosion and leaves the object in place for DestroyTime.
 */
#include "weapons/Mine.h"

#include "combat/CarHealth.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"

namespace crumple::weapons {

void Mine::OnStart() {
    fuse_ = StartRoutine(TimeDestroy());
}

platform::Routine Mine::TimeDestroy() {
    co_await platform::WaitSeconds{selfDestroyTime};
    Activate();
}

void Mine::OnTriggerEnter(platform::Collider& other) {
    if (isActivated)
        return;
    auto* car = other.Object().GetComponentInParent<combat::CarHealth>();
    if (!car)
        return;
    // Must be set before Activate, which compares each victim with it; otherwise this car could
    // take both damages.
    activator = car;
    car->Damage(damage);
    Activate();
    // A fuse about to run out could otherwise explode the mine a second time before the object is
    // removed.
    StopRoutine(fuse_);
}

void Mine::Activate() {
    isActivated = true;
    platform::Vec3 center = GetTransform().Position();
    if (auto* world = platform::PhysicsWorld::Of(GetScene())) {
        auto found =
            world->OverlapSphere(center, static_cast<float>(inderectRaduis), indirectMask, false);
        for (platform::Collider* collider : found) {
            if (collider->Object().tag != MainColliderTag)
                continue;
            auto* victim = collider->Object().GetComponentInParent<combat::CarHealth>();
            if (victim && victim != activator.Get())
                victim->Damage(inderectDamage);
            // A car 3 m away along x at the same height gives (3, 0.5, 0), normalised to about
            // (0.99, 0.16, 0), so distance does not weaken the push.
            platform::Vec3 away = collider->GetTransform().Position() - center + upValue;
            if (platform::Rigidbody* body = collider->AttachedRigidbody())
                body->AddForce(away.Normalized() * impulse, platform::ForceMode::Impulse);
        }
    }
    SetEnabled(false);
    if (platform::SceneObject* shown = model.Get())
        shown->SetActive(false);
    if (platform::SceneObject* blast = explosion.Get())
        blast->SetActive(true);
    GetScene().Destroy(Object(), DestroyTime);
}

void Mine::DescribeFields(platform::FieldList<Mine>& fields) {
    fields.Field("model", &Mine::model)
        .Field("explosion", &Mine::explosion)
        .Field("selfDestroyTime", &Mine::selfDestroyTime)
        .Min(0)
        .Field("damage", &Mine::damage)
        .Min(0)
        .Field("inderectDamage", &Mine::inderectDamage)
        .Min(0)
        .Field("inderectRaduis", &Mine::inderectRaduis)
        .Min(0)
        .Field("impulse", &Mine::impulse)
        .Min(0)
        .Field("indirectMask", &Mine::indirectMask);
}

}  // namespace crumple::weapons
