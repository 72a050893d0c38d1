#pragma once

#include "platform/core/Vec3.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"

namespace crumple::platform {
class SceneObject;
}

namespace crumple::combat {
class CarHealth;
}

namespace crumple::weapons {

/// A dropped mine, on a trigger: any car touching it sets it off, or its fuse does. The blast
/// hurts the car that set it off by `damage`, every other car in its radius by
/// `inderectDamage`, and pushes them all away and a little upwards.
class Mine : public platform::Component {
public:
    static constexpr float DestroyTime = 3.0f;  ///< the exploded mine is removed after this (s)
    /// Added to each push direction before it is normalised, so pushes tilt upwards.
    static constexpr platform::Vec3 upValue{0, 0.5f, 0};
    static constexpr const char* MainColliderTag = "MainCollider";

    platform::Ref<platform::SceneObject> model;      ///< hidden when it explodes
    platform::Ref<platform::SceneObject> explosion;  ///< shown when it explodes
    float selfDestroyTime = 20;        ///< fuse: an untouched mine explodes after this (s)
    int damage = 0;                    ///< to the car that sets it off
    int inderectDamage = 0;            ///< to every other car in the blast radius
    int inderectRaduis = 0;            ///< blast radius (m)
    float impulse = 0;                 ///< push on every car in the radius (N s)
    platform::LayerMask indirectMask;  ///< the layers the blast looks at
    platform::Ref<combat::CarHealth> activator;  ///< the car that set it off, if one did
    bool isActivated = false;

    void OnStart() override;
    void OnTriggerEnter(platform::Collider& other) override;

    static void DescribeFields(platform::FieldList<Mine>& fields);

private:
    platform::Routine TimeDestroy();
    void Activate();

    platform::RoutineHandle fuse_;
};

}  // namespace crumple::weapons
