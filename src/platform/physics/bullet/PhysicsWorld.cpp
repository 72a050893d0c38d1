/*
 * Answers sphere overlap and ray queries against a scene's Bullet world, and passes stepping,
 * gravity and state hashing on to the BulletScene it owns. A query first lets BulletScene catch up
 * with the components, then hands Bullet a collector that maps each touched object back to its
 * entry and collider. The same collector then goes over the triggers if the caller wants them, so
 * both passes share one result. The free functions at the end give other physics code the Bullet
 * objects behind the public class.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/BulletAccess.h"
#include "platform/physics/bullet/BulletScene.h"
#include "platform/scene/Scene.h"

namespace crumple::platform {

namespace {

/// Overlap points deeper than this count as touching (m); Bullet reports exact contact as 0.
constexpr btScalar TouchTolerance = 1e-4f;

// Judges the whole object: one without an entry is refused. The layer mask is left to the
// collectors' result callbacks, since one body can carry colliders on several layers.
bool Accepts(const PhysicsEntry* entry, bool includeTriggers) {
    return entry && (includeTriggers || entry->kind != PhysicsEntry::Kind::Trigger);
}

/// Collects the colliders whose shapes the query sphere reaches.
class OverlapCollector : public btCollisionWorld::ContactResultCallback {
public:
    // The probe is kept by reference and recognised by its address, so it has to outlive the
    // collector.
    OverlapCollector(const btCollisionObject& probe, LayerMask mask, bool includeTriggers)
        : probe_(probe), mask_(mask), includeTriggers_(includeTriggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return Accepts(BulletScene::EntryOf(object), includeTriggers_);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        // A positive distance is a gap, a negative one a penetration: 0.00005 m apart still
        // counts, 0.02 m apart does not.
        if (point.getDistance() > TouchTolerance)
            return 0;
        // Bullet may pass the pair in either order, so the other object and its child index are
        // both taken from the side that is not the probe.
        bool firstIsProbe = w0->getCollisionObject() == &probe_;
        const PhysicsEntry* entry =
            BulletScene::EntryOf((firstIsProbe ? w1 : w0)->getCollisionObject());
        if (!entry)
            return 0;
        int child = firstIsProbe ? index1 : index0;
        Collider* collider = entry->ColliderAt(child);
        // A collider can arrive here several times, once for each contact point; OverlapSphere
        // drops the repeats.
        if (collider && mask_.Contains(collider->Object().Layer()))
            found.push_back({entry->serial, child, collider});
        return 0;
    }

    struct Found {
        int serial;
        int child;
        Collider* collider;
    };
    std::vector<Found> found;

private:
    const btCollisionObject& probe_;
    LayerMask mask_;
    bool includeTriggers_;
};

/// The nearest hit on an accepted collider.
class RayCollector : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayCollector(const btVector3& from, const btVector3& to, LayerMask mask, bool includeTriggers)
        : ClosestRayResultCallback(from, to), mask_(mask), includeTriggers_(includeTriggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return Accepts(BulletScene::EntryOf(object), includeTriggers_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorld) override {
        const PhysicsEntry* entry = BulletScene::EntryOf(result.m_collisionObject);
        // For a convex child of a compound, Bullet puts the child's index in m_triangleIndex. A
        // lone convex shape comes without shape info and reads as child 0.
        int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
        Collider* collider = entry ? entry->ColliderAt(child) : nullptr;
        // Returning the unchanged fraction keeps a refused collider from shortening the ray. With
        // one off the mask at 0.2 and an accepted one at 0.6, the fraction stays 1 past the first
        // and the second is found.
        if (!collider || !mask_.Contains(collider->Object().Layer()))
            return m_closestHitFraction;
        // Bullet reports only hits nearer than the closest so far, so the latest accepted collider
        // belongs to the point and normal the base class stores next.
        hit = collider;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorld);
    }

    Collider* hit = nullptr;

private:
    LayerMask mask_;
    bool includeTriggers_;
};

}  // namespace

// BulletScene holds references to settings_ and dirty_, so it must be given the members, not the
// parameter, and must not be used after they are gone.
PhysicsWorld::PhysicsWorld(Scene& scene, PhysicsSettings settings)
    : scene_(scene),
      settings_(std::move(settings)),
      bullet_(std::make_unique<BulletScene>(scene, settings_, dirty_)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Of(Scene& scene) {
    return scene.GetSystem<PhysicsWorld>();
}

Vec3 PhysicsWorld::Gravity() const {
    return FromBullet(bullet_->World().getGravity());
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    // Bodies pick it up before the next step, sleeping ones included.
    bullet_->World().setGravity(ToBullet(gravity));
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    return settings_.LayersCollide(a, b);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerMask mask,
                                                   bool includeTriggers) const {
    bullet_->EnsureCurrent();
    // A zero or negative radius becomes 0.0001 m, which makes the query a test of a point.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
    OverlapCollector collector(probe, mask, includeTriggers);
    bullet_->World().contactTest(&probe, collector);
    // contactPairTest does not ask needsCollision, so this condition is what keeps triggers out;
    // the mask still applies to each result.
    if (includeTriggers) {
        // Triggers are not in the world's broadphase; each is asked on its own.
        for (const PhysicsEntry* trigger : bullet_->Triggers())
            bullet_->World().contactPairTest(&probe, trigger->object.get(), collector);
    }
    auto& found = collector.found;
    // Creation order, then child order, makes the result independent of the order in which Bullet
    // finds contacts.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.serial != b.serial ? a.serial < b.serial : a.child < b.child;
    });
    std::vector<Collider*> colliders;
    for (const auto& f : found) {
        // Keeps the first of each collider: serial and child pairs (1,0), (1,0), (3,2) give two
        // colliders.
        if (std::find(colliders.begin(), colliders.end(), f.collider) == colliders.end())
            colliders.push_back(f.collider);
    }
    return colliders;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                LayerMask mask, bool includeTriggers) const {
    Vec3 unit = direction.Normalized();
    // The negated comparison also turns away a NaN distance.
    if (unit.SquaredLength() == 0 || !(maxDistance > 0))
        return std::nullopt;
    bullet_->EnsureCurrent();
    btVector3 from = ToBullet(origin);
    btVector3 to = ToBullet(origin + unit * maxDistance);
    RayCollector collector(from, to, mask, includeTriggers);
    bullet_->World().rayTest(from, to, collector);
    // The collector still carries the closest fraction from the world's pass, so a trigger wins
    // only when nearer: after a hit at 0.5, one at 0.3 replaces it and one at 0.7 is ignored.
    if (includeTriggers) {
        btTransform fromPose(btQuaternion::getIdentity(), from);
        btTransform toPose(btQuaternion::getIdentity(), to);
        for (const PhysicsEntry* trigger : bullet_->Triggers()) {
            const btCollisionObject& object = *trigger->object;
            btCollisionWorld::rayTestSingle(fromPose, toPose, trigger->object.get(),
                                            object.getCollisionShape(), object.getWorldTransform(),
                                            collector);
        }
    }
    if (!collector.hasHit() || !collector.hit)
        return std::nullopt;
    RaycastHit hit;
    hit.collider = collector.hit;
    hit.point = FromBullet(collector.m_hitPointWorld);
    hit.normal = FromBullet(collector.m_hitNormalWorld).Normalized();
    // The ray is maxDistance long because its direction has unit length, so a fraction of 0.25
    // over 40 m gives 10 m.
    hit.distance = static_cast<float>(collector.m_closestHitFraction) * maxDistance;
    return hit;
}

void PhysicsWorld::FixedStep(float seconds) {
    bullet_->Step(seconds);
}

std::uint64_t PhysicsWorld::StateHash() const {
    return bullet_->StateHash();
}

// Returns the first body, in entry order, with a NaN or infinity in its position, rotation or
// velocities. It reads the entries as they stand, without EnsureCurrent, and skips those whose
// Rigidbody has died.
Rigidbody* PhysicsWorld::FindNonFiniteBody() const {
    auto finite = [](const btVector3& v) {
        return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
    };
    for (const auto& entry : bullet_->Entries()) {
        const btRigidBody* body = entry->Body();
        if (!body || !entry->rigidbody)
            continue;
        const btTransform& pose = body->getWorldTransform();
        const btMatrix3x3& basis = pose.getBasis();
        if (!finite(pose.getOrigin()) || !finite(basis[0]) || !finite(basis[1]) ||
            !finite(basis[2]) || !finite(body->getLinearVelocity()) ||
            !finite(body->getAngularVelocity()))
            return entry->rigidbody.Get();
    }
    return nullptr;
}

BulletScene& BulletSceneOf(const PhysicsWorld& world) {
    return *world.bullet_;
}

btDiscreteDynamicsWorld& DynamicsWorldOf(PhysicsWorld& world) {
    return BulletSceneOf(world).World();
}

// Null when the scene has no physics world or BodyOf finds no body for the component.
btRigidBody* BulletBodyOf(Rigidbody& body) {
    PhysicsWorld* world = PhysicsWorld::Of(body.GetScene());
    return world ? BulletSceneOf(*world).BodyOf(body) : nullptr;
}

// Listeners are held as plain pointers, so one must be removed before it is destroyed.
void AddStepListener(PhysicsWorld& world, StepListener& listener) {
    BulletSceneOf(world).AddListener(listener);
}

void RemoveStepListener(PhysicsWorld& world, StepListener& listener) {
    BulletSceneOf(world).RemoveListener(listener);
}

// For a compound body the child index picks the collider; an object without an entry gives null.
Collider* ColliderOf(const btCollisionObject& object, int childIndex) {
    const PhysicsEntry* entry = BulletScene::EntryOf(&object);
    return entry ? entry->ColliderAt(childIndex) : nullptr;
}

}  // namespace crumple::platform
