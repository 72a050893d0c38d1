#pragma once

// Internal to the physics module: turns Bullet's contact manifolds into the scene's collision
// and trigger reports.

#include <compare>
#include <tuple>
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
/// so that each pair begins once and each entering collider is reported once. Its lists are
/// kept from step to step, so that a step with the usual contacts allocates nothing.
class ContactReporter {
public:
    explicit ContactReporter(Scene& scene) : scene_(scene) {}

    /// Reads the manifolds of the step that just ran and the triggers' overlaps; sends nothing
    /// yet.
    void Collect(btDispatcher& dispatcher, const BulletScene& bullet);
    /// Sends what Collect found. Handlers may destroy objects; reports to dead ones are dropped.
    void Dispatch();
    /// Forgets pairs with a member (a body's Rigidbody or a collider) that is not in `live`
    /// (sorted).
    void Retain(const std::vector<const void*>& live);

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
    /// A manifold of a touching pair, keyed by the pair's creation order.
    struct PairManifold {
        int firstSerial;
        int secondSerial;
        int index;  ///< in the dispatcher
        const PhysicsEntry* first;
        const PhysicsEntry* second;
        bool operator<(const PairManifold& other) const {
            return std::tie(firstSerial, secondSerial, index) <
                   std::tie(other.firstSerial, other.secondSerial, other.index);
        }
        bool SamePair(const PairManifold& other) const {
            return firstSerial == other.firstSerial && secondSerial == other.secondSerial;
        }
    };

    static Pair Ordered(const void* a, const void* b);
    class TriggerCollector;
    void CollectTriggers(const BulletScene& bullet);
    void AddOverlap(Collider* trigger, Collider* other);
    static void AddPoints(const btPersistentManifold& manifold, const PhysicsEntry& first,
                          std::vector<ContactPoint>& into);
    void AddSides(const PhysicsEntry& first, const PhysicsEntry& second, bool begin);
    /// Fills the next report of the pool for one side; nothing when no component of the side
    /// listens for contacts.
    void MakeSide(const PhysicsEntry& self, const PhysicsEntry& other,
                  const std::vector<ContactPoint>& points, bool flipped, bool begin);
    static bool Refresh(SideReport& report);
    void Deliver(SideReport& report);
    void Deliver(const TriggerReport& report);
    void SendTrigger(Collider& trigger, const Ref<Collider>& other);

    Scene& scene_;
    std::vector<Pair> touching_;  ///< sorted
    std::vector<Pair> touchingNow_;
    std::vector<Pair> overlapping_;     ///< sorted
    std::vector<Pair> overlappingNow_;  ///< filled while collecting, duplicates included
    std::vector<PairManifold> manifolds_;
    std::vector<ContactPoint> points_;
    std::vector<SideReport> reports_;  ///< a pool: the first `reportCount_` are this step's
    std::size_t reportCount_ = 0;
    std::vector<TriggerReport> triggerReports_;
    std::vector<Pair> triggerReportPairs_;           ///< the same pairs, ordered
    std::vector<TriggerReport> dispatchedTriggers_;  ///< the reports being sent
};

}  // namespace crumple::platform
