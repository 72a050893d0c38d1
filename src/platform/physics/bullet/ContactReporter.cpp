#include "platform/physics/bullet/ContactReporter.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/BulletAccess.h"
#include "platform/physics/bullet/BulletScene.h"
#include "platform/scene/Scene.h"

namespace crumple::platform {

namespace {

// An inactive or disabled body counts as none, so SendTrigger then tells only the collider's own
// object.
SceneObject* BodyObjectOf(Collider& collider) {
    Rigidbody* body = collider.AttachedRigidbody();
    return body && body->IsActiveAndEnabled() ? &body->Object() : nullptr;
}

/// Whether two objects' boxes, taken from their present poses, come within a hair of each
/// other. Only points of real overlap count for a trigger, and those lie inside both boxes, so
/// a pair that fails this has nothing to report; the narrow test of each pair costs far more.
bool BoxesMeet(const btCollisionObject& a, const btCollisionObject& b) {
    constexpr btScalar Hair = 0.01f;  ///< (m) room for the narrow test's own rounding
    btVector3 aMin, aMax, bMin, bMax;
    a.getCollisionShape()->getAabb(a.getWorldTransform(), aMin, aMax);
    b.getCollisionShape()->getAabb(b.getWorldTransform(), bMin, bMax);
    btVector3 hair(Hair, Hair, Hair);
    // Growing one box is enough, since the gap counts once: boxes 0.008 m apart still meet, boxes
    // 0.02 m apart do not.
    return TestAabbAgainstAabb2(aMin - hair, aMax + hair, bMin, bMax);
}

/// Whether two sphere triggers overlap, decided exactly as Bullet's sphere pair test decides it
/// (the same float expressions, a centre distance not beyond the radii's sum, NaN counting as
/// overlap), without building and freeing a collision algorithm and a manifold for each pair and
/// step. Empty when either shape is not a sphere.
std::optional<bool> SpheresOverlap(const btCollisionObject& a, const btCollisionObject& b) {
    const btCollisionShape* shapeA = a.getCollisionShape();
    const btCollisionShape* shapeB = b.getCollisionShape();
    if (shapeA->getShapeType() != SPHERE_SHAPE_PROXYTYPE ||
        shapeB->getShapeType() != SPHERE_SHAPE_PROXYTYPE)
        return std::nullopt;
    btVector3 diff = a.getWorldTransform().getOrigin() - b.getWorldTransform().getOrigin();
    btScalar length = diff.length();
    btScalar radii = static_cast<const btSphereShape*>(shapeA)->getRadius() +
                     static_cast<const btSphereShape*>(shapeB)->getRadius();
    return !(length > radii);
}

}  // namespace

/// The colliders a trigger's shape overlaps, from a query of the world around it.
class ContactReporter::TriggerCollector : public btCollisionWorld::ContactResultCallback {
public:
    TriggerCollector(ContactReporter& reporter, const BulletScene& bullet,
                     const PhysicsEntry& trigger)
        : reporter_(reporter), bullet_(bullet), trigger_(trigger) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsEntry* other =
            BulletScene::EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return other && bullet_.ShouldMeet(trigger_, *other);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        // Bullet keeps points a little apart too; a trigger counts only real overlap.
        if (point.getDistance() > 0)
            return 0;
        // The trigger may be either side of the result, so the other object and its index must be
        // picked from the same side; mixing them would name a wrong collider.
        bool firstIsTrigger = w0->getCollisionObject() == trigger_.object.get();
        const PhysicsEntry* other =
            BulletScene::EntryOf((firstIsTrigger ? w1 : w0)->getCollisionObject());
        if (other) {
            reporter_.AddOverlap(trigger_.ColliderAt(0),
                                 other->ColliderAt(firstIsTrigger ? index1 : index0));
        }
        return 0;
    }

private:
    ContactReporter& reporter_;
    const BulletScene& bullet_;
    const PhysicsEntry& trigger_;
};

// std::less orders unrelated pointers, which a plain < does not promise. (a, b) and (b, a) give
// the same key, so a pair is recognised from whichever side it is found.
ContactReporter::Pair ContactReporter::Ordered(const void* a, const void* b) {
    return std::less<const void*>()(a, b) ? Pair{a, b} : Pair{b, a};
}

void ContactReporter::Collect(btDispatcher& dispatcher, const BulletScene& bullet) {
    reportCount_ = 0;
    triggerReports_.clear();
    triggerReportPairs_.clear();
    manifolds_.clear();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        if (manifold.getNumContacts() == 0)
            continue;
        const PhysicsEntry* a = BulletScene::EntryOf(manifold.getBody0());
        const PhysicsEntry* b = BulletScene::EntryOf(manifold.getBody1());
        if (!a || !b)
            continue;
        if (a->serial > b->serial)
            std::swap(a, b);
        manifolds_.push_back({a->serial, b->serial, i, a, b});
    }
    CollectTriggers(bullet);

    // By creation order so that reports come in the same order on every run.
    std::sort(manifolds_.begin(), manifolds_.end());
    touchingNow_.clear();
    for (std::size_t begin = 0; begin < manifolds_.size();) {
        const PairManifold& pair = manifolds_[begin];
        points_.clear();
        std::size_t end = begin;
        for (; end < manifolds_.size() && manifolds_[end].SamePair(pair); ++end) {
            AddPoints(*dispatcher.getManifoldByIndexInternal(manifolds_[end].index), *pair.first,
                      points_);
        }
        Pair key = Ordered(pair.first->key, pair.second->key);
        bool first = !std::binary_search(touching_.begin(), touching_.end(), key);
        touchingNow_.push_back(key);
        AddSides(*pair.first, *pair.second, first);
        begin = end;
    }
    std::sort(touchingNow_.begin(), touchingNow_.end());
    std::swap(touching_, touchingNow_);
}

void ContactReporter::AddPoints(const btPersistentManifold& manifold, const PhysicsEntry& first,
                                std::vector<ContactPoint>& into) {
    const PhysicsEntry& a = *BulletScene::EntryOf(manifold.getBody0());
    const PhysicsEntry& b = *BulletScene::EntryOf(manifold.getBody1());
    // Points are written from the view of `first`, whichever body it is. With a normal of (0, 1,
    // 0) toward body 0, it stays so if `first` is body 0; if `first` is body 1 it becomes (0, -1,
    // 0) and the colliders change places.
    bool swap = &first != &a;
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
        const btManifoldPoint& p = manifold.getContactPoint(j);
        ContactPoint point;
        point.point = FromBullet((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
        // Bullet's normal lies on body 1 and points toward body 0.
        Vec3 towardA = FromBullet(p.m_normalWorldOnB);
        // Negative when the shapes overlap, positive across a small gap; both are kept here,
        // unlike for triggers.
        point.separation = static_cast<float>(p.getDistance());
        Collider* ca = a.ColliderAt(p.m_index0);
        Collider* cb = b.ColliderAt(p.m_index1);
        point.normal = swap ? -towardA : towardA;
        point.thisCollider = swap ? cb : ca;
        point.otherCollider = swap ? ca : cb;
        if (point.thisCollider && point.otherCollider)
            into.push_back(point);
    }
}

void ContactReporter::CollectTriggers(const BulletScene& bullet) {
    overlappingNow_.clear();
    const std::vector<PhysicsEntry*>& triggers = bullet.Triggers();
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        const PhysicsEntry& trigger = *triggers[i];
        // Most triggers (a detector that looks only for pickups) have nothing to look for.
        if (!bullet.LayerMeetsAnything(trigger.layer))
            continue;
        TriggerCollector collector(*this, bullet, trigger);
        // A driver's wide pickup detector meets only pickups, which are triggers themselves:
        // a query of Bullet's world would walk every object within its reach to find nothing.
        if (bullet.LayerMeetsWorld(trigger.layer))
            bullet.World().contactTest(trigger.object.get(), collector);
        for (std::size_t j = i + 1; j < triggers.size(); ++j) {
            const PhysicsEntry& other = *triggers[j];
            if (!bullet.ShouldMeet(trigger, other) || !BoxesMeet(*trigger.object, *other.object))
                continue;
            if (std::optional<bool> overlap = SpheresOverlap(*trigger.object, *other.object)) {
                if (*overlap)
                    AddOverlap(trigger.ColliderAt(0), other.ColliderAt(0));
            } else {
                bullet.World().contactPairTest(trigger.object.get(), other.object.get(), collector);
            }
        }
    }
    std::sort(overlappingNow_.begin(), overlappingNow_.end());
    overlappingNow_.erase(std::unique(overlappingNow_.begin(), overlappingNow_.end()),
                          overlappingNow_.end());
    std::swap(overlapping_, overlappingNow_);
}

void ContactReporter::AddOverlap(Collider* trigger, Collider* other) {
    if (!trigger || !other)
        return;
    Pair key = Ordered(trigger, other);
    overlappingNow_.push_back(key);
    // A pair is reported where it is first found; entering pairs are few in a step.
    if (std::binary_search(overlapping_.begin(), overlapping_.end(), key) ||
        std::find(triggerReportPairs_.begin(), triggerReportPairs_.end(), key) !=
            triggerReportPairs_.end())
        return;
    triggerReportPairs_.push_back(key);
    triggerReports_.push_back({trigger, other});
}

void ContactReporter::AddSides(const PhysicsEntry& first, const PhysicsEntry& second, bool begin) {
    if (points_.empty())
        return;
    // Both sides share one list, which the second call flips. MakeSide reads its front element, so
    // an empty list must not get this far.
    MakeSide(first, second, points_, false, begin);
    MakeSide(second, first, points_, true, begin);
}

void ContactReporter::MakeSide(const PhysicsEntry& self, const PhysicsEntry& other,
                               const std::vector<ContactPoint>& points, bool flipped, bool begin) {
    // The body's object hears about all of its colliders; a collider's own object about its own.
    SceneObject* bodyObject = self.kind == PhysicsEntry::Kind::Body && self.rigidbody
                                  ? &self.rigidbody->Object()
                                  : nullptr;
    Collider* own = flipped ? points.front().otherCollider : points.front().thisCollider;
    SceneObject* ownObject = &own->Object();
    SceneObject* targets[2] = {bodyObject ? bodyObject : ownObject,
                               bodyObject && ownObject != bodyObject ? ownObject : nullptr};
    auto listens = [](const SceneObject* object) { return object && object->ListensForContacts(); };
    if (!listens(targets[0]) && !listens(targets[1]))
        return;

    if (reportCount_ == reports_.size()) {
        // Room for a few manifolds' worth of points at once: a slot serves a different pair
        // every step, and growing each one point by point kept the heap busy for a long time.
        constexpr std::size_t PointsPerSlot = 16;
        SideReport& slot = reports_.emplace_back();
        slot.collision.contacts.reserve(PointsPerSlot);
        slot.pointColliders.reserve(PointsPerSlot);
    }
    SideReport& report = reports_[reportCount_++];
    report.begin = begin;
    report.targets[0] = targets[0];
    report.targets[1] = targets[1];
    Collision& c = report.collision;
    c.contacts.clear();
    report.pointColliders.clear();
    for (ContactPoint p : points) {
        if (flipped) {
            p.normal = -p.normal;
            std::swap(p.thisCollider, p.otherCollider);
        }
        c.contacts.push_back(p);
        report.pointColliders.emplace_back(p.thisCollider, p.otherCollider);
    }
    c.collider = c.contacts.front().thisCollider;
    c.otherCollider = c.contacts.front().otherCollider;
    c.otherObject = &c.otherCollider->Object();
    c.otherRoot = &c.otherObject->GetTransform().Root().Object();
    c.otherLayer = c.otherObject->Layer();
    c.otherRigidbody = other.kind == PhysicsEntry::Kind::Body ? other.rigidbody.Get() : nullptr;
    c.relativeVelocity = FromBullet(other.preStepVelocity - self.preStepVelocity);
    report.otherObject = c.otherObject;
    report.otherRoot = c.otherRoot;
    report.otherRigidbody = c.otherRigidbody;
}

// The contacts hold plain pointers, so the references at the same index in pointColliders decide
// which may still be read. Survivors move down in place, as `kept` never passes `i`: if point 1 of
// 0, 1, 2 has a dead collider, 0 and 2 remain. False means there is nothing left to tell.
bool ContactReporter::Refresh(SideReport& report) {
    Collision& c = report.collision;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < c.contacts.size(); ++i) {
        const auto& [mine, theirs] = report.pointColliders[i];
        if (!mine || !theirs)
            continue;
        report.pointColliders[kept] = report.pointColliders[i];
        c.contacts[kept++] = c.contacts[i];
    }
    c.contacts.resize(kept);
    report.pointColliders.resize(kept);
    if (kept == 0 || !report.otherObject || !report.otherRoot)
        return false;
    // The former first contact may be gone, so these are derived again from the first survivor. A
    // dead Rigidbody becomes null without stopping the report.
    c.collider = c.contacts.front().thisCollider;
    c.otherCollider = c.contacts.front().otherCollider;
    c.otherObject = &c.otherCollider->Object();
    c.otherRigidbody = report.otherRigidbody.Get();
    return true;
}

void ContactReporter::Dispatch() {
    // Taken out first, so that nothing a handler does can change the lists being walked.
    dispatchedTriggers_.swap(triggerReports_);
    triggerReports_.clear();
    triggerReportPairs_.clear();
    std::size_t count = std::exchange(reportCount_, 0);
    for (std::size_t i = 0; i < count; ++i)
        Deliver(reports_[i]);
    for (const TriggerReport& report : dispatchedTriggers_)
        Deliver(report);
    dispatchedTriggers_.clear();
}

void ContactReporter::Deliver(SideReport& report) {
    for (const Ref<SceneObject>& target : report.targets) {
        SceneObject* object = target.Get();
        // Refresh runs for each target, since the first target's handlers may have destroyed
        // colliders the second would be shown.
        if (!object || !Refresh(report))
            continue;
        const Collision& c = report.collision;
        if (report.begin)
            scene_.SendToObject(*object, [&](Component& comp) { comp.OnCollisionBegin(c); });
        else
            scene_.SendToObject(*object, [&](Component& comp) { comp.OnCollisionStay(c); });
    }
}

void ContactReporter::Deliver(const TriggerReport& report) {
    if (Collider* trigger = report.trigger.Get())
        SendTrigger(*trigger, report.other);
    // Read only after the first send, whose handlers may have destroyed this collider.
    if (Collider* other = report.other.Get())
        SendTrigger(*other, report.trigger);
}

void ContactReporter::SendTrigger(Collider& self, const Ref<Collider>& other) {
    // Both references are taken before anything is sent, as `self` may not outlive the first
    // handler. A body on the collider's own object is replaced by an empty reference, so that
    // object hears once.
    Ref<SceneObject> own = &self.Object();
    Ref<SceneObject> body = BodyObjectOf(self);
    for (const Ref<SceneObject>& target : {own, body == own ? Ref<SceneObject>() : body}) {
        SceneObject* object = target.Get();
        Collider* entering = other.Get();
        if (object && entering)
            scene_.SendToObject(*object, [&](Component& comp) { comp.OnTriggerEnter(*entering); });
    }
}

void ContactReporter::Retain(const std::vector<const void*>& live) {
    auto in = [&](const void* member) {
        return std::binary_search(live.begin(), live.end(), member, std::less<const void*>());
    };
    auto gone = [&](const Pair& p) { return !in(p.first) || !in(p.second); };
    std::erase_if(touching_, gone);
    std::erase_if(overlapping_, gone);
}

}  // namespace crumple::platform
