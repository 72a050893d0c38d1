#include "platform/physics/bullet/ContactReporter.h"

#include <map>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/BulletAccess.h"
#include "platform/physics/bullet/BulletScene.h"
#include "platform/scene/Scene.h"

namespace crumple::platform {

namespace {

SceneObject* BodyObjectOf(Collider& collider) {
    Rigidbody* body = collider.AttachedRigidbody();
    return body && body->IsActiveAndEnabled() ? &body->Object() : nullptr;
}

}  // namespace

ContactReporter::Pair ContactReporter::Ordered(const void* a, const void* b) {
    return std::less<const void*>()(a, b) ? Pair{a, b} : Pair{b, a};
}

void ContactReporter::Collect(btDispatcher& dispatcher) {
    reports_.clear();
    triggerReports_.clear();
    std::set<Pair> overlapping;
    // Keyed by creation order so that reports come in the same order on every run.
    std::map<std::pair<int, int>, PairPoints> pairs;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        if (manifold.getNumContacts() == 0)
            continue;
        const PhysicsEntry* a = BulletScene::EntryOf(manifold.getBody0());
        const PhysicsEntry* b = BulletScene::EntryOf(manifold.getBody1());
        if (!a || !b)
            continue;
        if (a->kind == PhysicsEntry::Kind::Trigger || b->kind == PhysicsEntry::Kind::Trigger) {
            CollectTrigger(manifold, *a, *b, overlapping);
            continue;
        }
        bool swap = a->serial > b->serial;
        PairPoints& pair = pairs[{std::min(a->serial, b->serial), std::max(a->serial, b->serial)}];
        pair.first = swap ? b : a;
        pair.second = swap ? a : b;
        AddPoints(manifold, *a, *b, pair);
    }
    overlapping_ = std::move(overlapping);

    std::set<Pair> touching;
    for (const auto& [order, pair] : pairs) {
        Pair key = Ordered(pair.first->key, pair.second->key);
        bool begin = !touching_.contains(key);
        touching.insert(key);
        AddSides(pair, begin);
    }
    touching_ = std::move(touching);
}

void ContactReporter::AddPoints(const btPersistentManifold& manifold, const PhysicsEntry& a,
                                const PhysicsEntry& b, PairPoints& into) {
    bool swap = into.first != &a;
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
        const btManifoldPoint& p = manifold.getContactPoint(j);
        ContactPoint point;
        point.point = FromBullet((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
        // Bullet's normal lies on body 1 and points toward body 0.
        Vec3 towardA = FromBullet(p.m_normalWorldOnB);
        point.separation = static_cast<float>(p.getDistance());
        Collider* ca = a.ColliderAt(p.m_index0);
        Collider* cb = b.ColliderAt(p.m_index1);
        point.normal = swap ? -towardA : towardA;
        point.thisCollider = swap ? cb : ca;
        point.otherCollider = swap ? ca : cb;
        if (point.thisCollider && point.otherCollider)
            into.points.push_back(point);
    }
}

void ContactReporter::CollectTrigger(const btPersistentManifold& manifold, const PhysicsEntry& a,
                                     const PhysicsEntry& b, std::set<Pair>& overlapping) {
    bool aIsTrigger = a.kind == PhysicsEntry::Kind::Trigger;
    const PhysicsEntry& trigger = aIsTrigger ? a : b;
    const PhysicsEntry& other = aIsTrigger ? b : a;
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
        const btManifoldPoint& p = manifold.getContactPoint(j);
        // Bullet keeps points a little apart too; a trigger counts only real overlap.
        if (p.getDistance() > 0)
            continue;
        Collider* t = trigger.ColliderAt(0);
        Collider* o = other.ColliderAt(aIsTrigger ? p.m_index1 : p.m_index0);
        if (!t || !o)
            continue;
        Pair key = Ordered(t, o);
        if (!overlapping.insert(key).second)
            continue;
        if (!overlapping_.contains(key))
            triggerReports_.push_back({t, o});
    }
}

void ContactReporter::AddSides(const PairPoints& pair, bool begin) {
    if (pair.points.empty())
        return;
    std::vector<ContactPoint> flipped = pair.points;
    for (ContactPoint& p : flipped) {
        p.normal = -p.normal;
        std::swap(p.thisCollider, p.otherCollider);
    }
    reports_.push_back(MakeSide(*pair.first, *pair.second, pair.points, begin));
    reports_.push_back(MakeSide(*pair.second, *pair.first, std::move(flipped), begin));
}

ContactReporter::SideReport ContactReporter::MakeSide(const PhysicsEntry& self,
                                                      const PhysicsEntry& other,
                                                      std::vector<ContactPoint> points,
                                                      bool begin) const {
    SideReport report;
    report.begin = begin;
    Collision& c = report.collision;
    c.collider = points.front().thisCollider;
    c.otherCollider = points.front().otherCollider;
    c.otherObject = &c.otherCollider->Object();
    c.otherRoot = &c.otherObject->GetTransform().Root().Object();
    c.otherLayer = c.otherObject->Layer();
    c.otherRigidbody = other.kind == PhysicsEntry::Kind::Body ? other.rigidbody.Get() : nullptr;
    c.relativeVelocity = FromBullet(other.preStepVelocity - self.preStepVelocity);
    for (const ContactPoint& p : points)
        report.pointColliders.emplace_back(p.thisCollider, p.otherCollider);
    c.contacts = std::move(points);
    report.otherObject = c.otherObject;
    report.otherRoot = c.otherRoot;
    report.otherRigidbody = c.otherRigidbody;
    // The body's object hears about all of its colliders; a collider's own object about its own.
    SceneObject* bodyObject = self.kind == PhysicsEntry::Kind::Body && self.rigidbody
                                  ? &self.rigidbody->Object()
                                  : nullptr;
    SceneObject* own = &c.collider->Object();
    report.targets[0] = bodyObject ? bodyObject : own;
    if (bodyObject && own != bodyObject)
        report.targets[1] = own;
    return report;
}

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
    c.collider = c.contacts.front().thisCollider;
    c.otherCollider = c.contacts.front().otherCollider;
    c.otherObject = &c.otherCollider->Object();
    c.otherRigidbody = report.otherRigidbody.Get();
    return true;
}

void ContactReporter::Dispatch() {
    // Taken out first, so that nothing a handler does can change the lists being walked.
    std::vector<SideReport> reports = std::move(reports_);
    std::vector<TriggerReport> triggers = std::move(triggerReports_);
    reports_.clear();
    triggerReports_.clear();
    for (SideReport& report : reports)
        Deliver(report);
    for (const TriggerReport& report : triggers)
        Deliver(report);
}

void ContactReporter::Deliver(SideReport& report) {
    for (const Ref<SceneObject>& target : report.targets) {
        SceneObject* object = target.Get();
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
    if (Collider* other = report.other.Get())
        SendTrigger(*other, report.trigger);
}

void ContactReporter::SendTrigger(Collider& self, const Ref<Collider>& other) {
    Ref<SceneObject> own = &self.Object();
    Ref<SceneObject> body = BodyObjectOf(self);
    for (const Ref<SceneObject>& target : {own, body == own ? Ref<SceneObject>() : body}) {
        SceneObject* object = target.Get();
        Collider* entering = other.Get();
        if (object && entering)
            scene_.SendToObject(*object, [&](Component& comp) { comp.OnTriggerEnter(*entering); });
    }
}

void ContactReporter::Retain(const std::unordered_set<const void*>& live) {
    auto gone = [&](const Pair& p) { return !live.contains(p.first) || !live.contains(p.second); };
    std::erase_if(touching_, gone);
    std::erase_if(overlapping_, gone);
}

}  // namespace crumple::platform
