#pragma once

// Internal to the physics module: the Bullet world of a scene and the objects made for its
// colliders and rigidbodies.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Quat.h"
#include "platform/physics/bullet/ContactReporter.h"
#include "platform/physics/bullet/PoseMemo.h"
#include "platform/physics/bullet/ShapeFactory.h"
#include "platform/scene/Ref.h"

namespace crumple::platform {

class Collider;
class PhysicsSettings;
class Rigidbody;
class Scene;
class StepListener;

/// One Bullet object: a body (a Rigidbody with the colliders of its hierarchy), a static
/// collider, or a trigger (static, or riding on a body). Triggers stay out of the world's
/// broadphase: a big one (an AI driver's detector) would lie in the way of every ray and
/// every pair search. Their overlaps are looked up once per step instead.
struct PhysicsEntry {
    enum class Kind { Body, Static, Trigger };

    Kind kind = Kind::Static;
    int serial = 0;                 ///< creation order, for reports in a stable order
    const void* key = nullptr;      ///< the Rigidbody of a body, else the collider
    const void* bodyKey = nullptr;  ///< the Rigidbody it moves with; null for static geometry
    Ref<Rigidbody> rigidbody;       ///< the same Rigidbody
    std::vector<Ref<Collider>> colliders;  ///< every collider it was built from
    std::vector<ShapeKey> keys;            ///< their shapes as built
    std::vector<Collider*> children;       ///< a body's compound children, in order
    int layer = 0;
    bool kinematic = false;
    float mass = 0;
    Vec3 centerOfMass;
    ShapeStore shapes;
    std::unique_ptr<btCollisionObject> object;
    Vec3 lastPosition;  ///< the transform's pose when last synced (a body's object)
    Quat lastRotation;
    btVector3 preStepVelocity{0, 0, 0};
    PoseMemo poseMemo;  ///< a single collider's pose when last synced

    /// The collider of a compound child (or the only collider).
    Collider* ColliderAt(int childIndex) const;
    btRigidBody* Body() const { return btRigidBody::upcast(object.get()); }
    bool Dynamic() const { return kind == Kind::Body && !kinematic; }
};

/// The Bullet world of one scene: builds its objects from the live colliders and rigidbodies,
/// keeps them in step with the transforms and reports contacts.
class BulletScene {
public:
    BulletScene(Scene& scene, const PhysicsSettings& settings, bool& dirty);
    ~BulletScene();
    BulletScene(const BulletScene&) = delete;
    BulletScene& operator=(const BulletScene&) = delete;

    btDiscreteDynamicsWorld& World() const { return *world_; }
    /// Rebuilds what changed since the last call: call before reading bodies.
    void EnsureCurrent();
    /// The body of a live Rigidbody, or null.
    btRigidBody* BodyOf(const Rigidbody& rigidbody);
    /// Moves the body to its object's pose now (after a teleport).
    void PlaceBody(const Rigidbody& rigidbody);
    void Step(float seconds);
    std::uint64_t StateHash() const;

    /// The entry of an object this world made, or null.
    static const PhysicsEntry* EntryOf(const btCollisionObject* object);
    /// Marks a Bullet object as the entry's, so that EntryOf finds it.
    static void Tag(btCollisionObject& object, PhysicsEntry& entry);
    /// Whether two entries may touch: layers, own body, static pairs.
    bool ShouldMeet(const PhysicsEntry& a, const PhysicsEntry& b) const;
    const std::vector<std::unique_ptr<PhysicsEntry>>& Entries() const { return entries_; }
    /// The triggers, in creation order (they are not in the world).
    const std::vector<PhysicsEntry*>& Triggers() const { return triggers_; }
    /// Whether a collider on `layer` may meet anything of the world at all, triggers included.
    bool LayerMeetsAnything(int layer) const;
    /// Whether a collider on `layer` may meet anything inside Bullet's world, which holds
    /// every entry but the triggers.
    bool LayerMeetsWorld(int layer) const;

    void AddListener(StepListener& listener);
    void RemoveListener(StepListener& listener);

private:
    struct Planned;
    class LayerFilter;

    bool Valid() const;
    bool EntryValid(const PhysicsEntry& entry) const;
    void Rebuild();
    /// Fills the first planCount_ of plans_: bodies, then static colliders, then triggers.
    void Plan();
    bool Matches(const PhysicsEntry& entry, const Planned& plan) const;
    std::unique_ptr<PhysicsEntry> Create(const Planned& plan, const PhysicsEntry* previous);
    void CreateBody(PhysicsEntry& entry, const PhysicsEntry* previous);
    void CreateSingle(PhysicsEntry& entry);
    void Remove(PhysicsEntry& entry);
    btTransform BodyPose(const PhysicsEntry& entry) const;
    void ApplyBodySettings(PhysicsEntry& entry);
    void SyncBeforeStep(float seconds);
    void SyncBody(PhysicsEntry& entry, float seconds);
    void SyncSingle(PhysicsEntry& entry);
    void WriteBack();

    Scene& scene_;
    const PhysicsSettings& settings_;
    bool& dirty_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<LayerFilter> filter_;
    std::vector<std::unique_ptr<PhysicsEntry>> entries_;
    std::vector<PhysicsEntry*> triggers_;
    std::uint32_t meetAnything_ = 0;  ///< the layers that meet some entry's layer, as bits
    std::uint32_t meetWorld_ = 0;     ///< the layers that meet some non-trigger entry's layer
    std::vector<StepListener*> listeners_;
    std::vector<StepListener*> stepListeners_;
    ContactReporter reporter_;
    // Rebuild's and Plan's working lists, kept for their storage.
    std::vector<Planned> plans_;
    std::size_t planCount_ = 0;
    std::vector<Rigidbody*> planBodies_;
    std::vector<Collider*> planColliders_;
    std::vector<std::pair<const Rigidbody*, std::size_t>> bodyIndex_;  ///< sorted
    std::vector<Collider*> planStatics_;
    std::vector<std::pair<Collider*, Rigidbody*>> planTriggers_;
    std::vector<std::pair<const void*, std::unique_ptr<PhysicsEntry>>> old_;  ///< sorted by key
    std::vector<PhysicsEntry*> gone_;
    std::vector<const void*> live_;
    int nextSerial_ = 1;
    bool rebuilding_ = false;
    bool validated_ = false;  ///< the bodies were checked against their components this step
};

}  // namespace crumple::platform
