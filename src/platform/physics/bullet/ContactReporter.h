#pragma once

// Internal to the physics module: turns Bullet's contact manifolds into the scene's collision
// and trigger reports.

#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/physics/Collision.h"
#include "platform/scene/Ref.h"

namespace crumple::platform {

class BulletScene;
class Scene;
class SceneObject;
struct PhysicsEntry;

/// Remembers which pairs touched (and which colliders overlapped triggers) in the last step,
/// so that each pair begins once and each entering collider is reported once.
class ContactReporter {
public:
    explicit ContactReporter(Scene& scene) : scene_(scene) {}

    /// Reads the manifolds of the step that just ran; sends nothing yet.
    void Collect(btDispatcher& dispatcher);
    /// Sends what Collect found. Handlers may destroy objects; reports to dead ones are dropped.
    void Dispatch();
    /// Forgets pairs with a member (a body's Rigidbody or a collider) that is not in `live`.
    void Retain(const std::unordered_set<const void*>& live);

private:
    using Pair = std::pair<const void*, const void*>;

    /// One side's report, with references that tell when its pointers died.
    struct SideReport {
        bool begin = false;
        Ref<SceneObject> targets[2];
        Collision collision;
        std::vector<std::pair<Ref<Collider>, Ref<Collider>>> pointColliders;
        Ref<SceneObject> otherObject;
        Ref<SceneObject> otherRoot;
        Ref<Rigidbody> otherRigidbody;
    };
    struct TriggerReport {
        Ref<Collider> trigger;
        Ref<Collider> other;
    };
    /// Points of one touching pair, from the first entry's point of view.
    struct PairPoints {
        const PhysicsEntry* first = nullptr;
        const PhysicsEntry* second = nullptr;
        std::vector<ContactPoint> points;
    };

    static Pair Ordered(const void* a, const void* b);
    void CollectTrigger(const btPersistentManifold& manifold, const PhysicsEntry& a,
                        const PhysicsEntry& b, std::set<Pair>& overlapping);
    static void AddPoints(const btPersistentManifold& manifold, const PhysicsEntry& a,
                          const PhysicsEntry& b, PairPoints& into);
    void AddSides(const PairPoints& pair, bool begin);
    SideReport MakeSide(const PhysicsEntry& self, const PhysicsEntry& other,
                        std::vector<ContactPoint> points, bool begin) const;
    static bool Refresh(SideReport& report);
    void Deliver(SideReport& report);
    void Deliver(const TriggerReport& report);
    void SendTrigger(Collider& trigger, const Ref<Collider>& other);

    Scene& scene_;
    std::set<Pair> touching_;
    std::set<Pair> overlapping_;
    std::vector<SideReport> reports_;
    std::vector<TriggerReport> triggerReports_;
};

}  // namespace crumple::platform
