#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Vec3.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/scene/SceneSystem.h"

namespace crumple::platform {

class Collider;
class Rigidbody;
class Scene;
class BulletScene;

/// The scene's simulation: one Bullet world holding a body for each Rigidbody (with the
/// colliders of its hierarchy), a static object for each collider without a Rigidbody and an
/// object for each trigger. It is the first system of a scene, so that components' physics-step
/// hooks act on the poses of the last step.
class PhysicsWorld : public SceneSystem {
public:
    PhysicsWorld(Scene& scene, PhysicsSettings settings);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The scene's world, or null when the scene has none.
    static PhysicsWorld* Of(Scene& scene);

    Vec3 Gravity() const;  ///< (m/s²)
    void SetGravity(Vec3 gravity);
    /// From the collision matrix of settings/physics.json.
    bool LayersCollide(int a, int b) const;
    const PhysicsSettings& Settings() const { return settings_; }

    /// Colliders touching or inside the sphere (m), on the mask's layers, in a stable order;
    /// triggers left out unless `includeTriggers`.
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, LayerMask mask = {},
                                         bool includeTriggers = true) const;
    /// The nearest collider hit along the ray within `maxDistance` (m) on the mask's layers.
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      LayerMask mask = {}, bool includeTriggers = false) const;

    /// Syncs moved transforms to bodies, steps Bullet once by `seconds`, writes body poses to
    /// transforms, then sends the contact and trigger reports.
    void FixedStep(float seconds) override;
    /// A hash of every body's pose and velocity, for determinism checks.
    std::uint64_t StateHash() const;
    /// The first body whose position, rotation or velocity is no longer a finite number, or
    /// null. Bullet carries such a value on silently, so callers check after stepping.
    Rigidbody* FindNonFiniteBody() const;

    /// Called by colliders and rigidbodies when they are enabled, disabled or reshaped: the
    /// bodies are rebuilt before the next step or query.
    void MarkDirty() { dirty_ = true; }

private:
    friend BulletScene& BulletSceneOf(const PhysicsWorld& world);

    Scene& scene_;
    PhysicsSettings settings_;
    std::unique_ptr<BulletScene> bullet_;
    bool dirty_ = true;
};

}  // namespace crumple::platform
