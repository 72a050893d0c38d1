#include "platform/physics/bullet/BulletScene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include <LinearMath/btTransformUtil.h>

#include "platform/core/Fnv1a.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/BulletAccess.h"
#include "platform/scene/Scene.h"

namespace crumple::platform {

namespace {

/// Marks the collision objects this world made, so that objects of other modules are told apart.
constexpr int EntryTag = 0x43524d50;
constexpr float MinMass = 1e-4f;  ///< (kg) Bullet treats a zero mass as static

/// Bullet keeps (1 - damping) of a velocity per second; drag is a decay rate, exp(-drag t).
btScalar DampingOf(float drag) {
    // Bullet scales a velocity by (1 - damping)^t, so a drag of 2 becomes 0.865 and half a second
    // leaves 0.135^0.5 = 0.368, which is exp(-1). A negative drag counts as none.
    return drag > 0 ? 1 - std::exp(-drag) : 0;
}

int LayerBit(int layer) {
    return static_cast<int>(1u << static_cast<unsigned>(layer));
}

/// Whether `layer` collides with any of `layers` (bits).
bool MeetsAny(const PhysicsSettings& settings, int layer, std::uint32_t layers) {
    for (int other = 0; other < 32; ++other) {
        if ((layers >> other & 1u) && settings.LayersCollide(layer, other))
            return true;
    }
    return false;
}

/// Bullet's pools of contact manifolds and collision algorithms, which it fills in whole when the
/// world is made: its default of 4096 each is 4.4 MB. A 64-car match keeps about 150 pairs in
/// contact; past the pools Bullet takes more from the heap, which changes nothing it computes.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

}  // namespace

/// The layer matrix applied in Bullet's broadphase, so that separated layers never even pair.
class BulletScene::LayerFilter : public btOverlapFilterCallback {
public:
    explicit LayerFilter(const BulletScene& scene) : scene_(scene) {}

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const PhysicsEntry* a = EntryOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const PhysicsEntry* b = EntryOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (a && b)
            return scene_.ShouldMeet(*a, *b);
        // With a callback installed the pair cache no longer makes its own group and mask test, so
        // it is repeated here for pairs in which an object was not tagged by this world.
        return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
               (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
    }

private:
    const BulletScene& scene_;
};

/// A Bullet object the live components call for.
struct BulletScene::Planned {
    PhysicsEntry::Kind kind;
    const void* key;
    Rigidbody* rigidbody;
    std::vector<Collider*> colliders;
};

// An index outside the children, such as -1, falls back to the first one. Only bodies use the
// index; a static collider or a trigger has a single collider.
Collider* PhysicsEntry::ColliderAt(int childIndex) const {
    if (kind == Kind::Body) {
        if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < children.size())
            return children[static_cast<std::size_t>(childIndex)];
        return children.empty() ? nullptr : children.front();
    }
    return colliders.empty() ? nullptr : colliders.front().Get();
}

BulletScene::BulletScene(Scene& scene, const PhysicsSettings& settings, bool& dirty)
    : scene_(scene),
      settings_(settings),
      dirty_(dirty),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), configuration_.get())),
      filter_(std::make_unique<LayerFilter>(*this)),
      reporter_(scene) {
    world_->setGravity(ToBullet(settings.gravity));
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Static objects update their bounds when they are moved, not every step.
    world_->setForceUpdateAllAabbs(false);
}

BulletScene::~BulletScene() {
    // Whoever listened was destroyed with the scene's objects.
    listeners_.clear();
    for (auto& entry : entries_)
        Remove(*entry);
    entries_.clear();
}

void BulletScene::Tag(btCollisionObject& object, PhysicsEntry& entry) {
    // Before the object enters the world: the broadphase pairs it with whatever it overlaps
    // right away, and the layer filter must already know whose object it is.
    object.setUserIndex(EntryTag);
    // The address stays good through a rebuild: entries live on the heap and only the unique_ptr
    // to them moves.
    object.setUserPointer(&entry);
}

const PhysicsEntry* BulletScene::EntryOf(const btCollisionObject* object) {
    if (!object || object->getUserIndex() != EntryTag)
        return nullptr;
    return static_cast<const PhysicsEntry*>(object->getUserPointer());
}

bool BulletScene::ShouldMeet(const PhysicsEntry& a, const PhysicsEntry& b) const {
    if (a.bodyKey && a.bodyKey == b.bodyKey)
        return false;
    if (!settings_.LayersCollide(a.layer, b.layer))
        return false;
    // Two entries without a body are static geometry or static triggers, and are refused even when
    // one is a trigger. Past this point a kinematic body against a wall gives false, while a
    // trigger riding on that body gives true against the same wall.
    if (!a.bodyKey && !b.bodyKey)
        return false;
    bool trigger = a.kind == PhysicsEntry::Kind::Trigger || b.kind == PhysicsEntry::Kind::Trigger;
    // Bodies that are both moved by their transforms only meet through triggers.
    return trigger || a.Dynamic() || b.Dynamic();
}

bool BulletScene::LayerMeetsAnything(int layer) const {
    return layer >= 0 && layer < PhysicsSettings::LayerCount && (meetAnything_ >> layer & 1u);
}

bool BulletScene::LayerMeetsWorld(int layer) const {
    return layer >= 0 && layer < PhysicsSettings::LayerCount && (meetWorld_ >> layer & 1u);
}

void BulletScene::AddListener(StepListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.push_back(&listener);
}

void BulletScene::RemoveListener(StepListener& listener) {
    std::erase(listeners_, &listener);
}

void BulletScene::EnsureCurrent() {
    // A listener told of a removed body may ask for bodies while the rebuild is under way.
    if (rebuilding_)
        return;
    // Field edits that no hook announces (a layer, the kinematic flag, the centre of mass) are
    // looked for once per step; a full check on every query would cost O(bodies) each time.
    if (dirty_ || (!validated_ && !Valid())) {
        // Remove calls the listeners, and these may come back here through BodyOf; the flag ends
        // that recursion. Such a nested call sees entries_ only partly refilled and may get null
        // for a body not yet reached.
        rebuilding_ = true;
        Rebuild();
        rebuilding_ = false;
    }
    validated_ = true;
}

// Looks only at entries that exist: a newly added component does not show up here and needs dirty_
// to be set.
bool BulletScene::Valid() const {
    return std::all_of(entries_.begin(), entries_.end(),
                       [&](const auto& entry) { return EntryValid(*entry); });
}

bool BulletScene::EntryValid(const PhysicsEntry& entry) const {
    if (entry.bodyKey) {
        Rigidbody* body = entry.rigidbody.Get();
        if (!body || !body->IsActiveAndEnabled())
            return false;
        // The centre of mass is built into the offsets of the compound's children, and the layer
        // and kinematic flag into how the body was set up and added, so a change to one of them
        // needs a new body. Mass, drag and gravity are not compared, because ApplyBodySettings
        // updates them in place.
        if (entry.kind == PhysicsEntry::Kind::Body &&
            (body->isKinematic != entry.kinematic || body->Object().Layer() != entry.layer ||
             !(body->centerOfMass == entry.centerOfMass)))
            return false;
    }
    for (std::size_t i = 0; i < entry.colliders.size(); ++i) {
        Collider* c = entry.colliders[i].Get();
        if (!c || !c->IsActiveAndEnabled() || !(KeyOf(*c) == entry.keys[i]))
            return false;
    }
    return true;
}

void BulletScene::Plan() {
    // Rebuilt whenever a collider comes or goes; the lists are members so that their storage
    // is kept, and a rebuild that changes nothing allocates nothing.
    auto next = [this](PhysicsEntry::Kind kind, const void* key, Rigidbody* body) -> Planned& {
        if (planCount_ == plans_.size())
            plans_.emplace_back();
        Planned& plan = plans_[planCount_++];
        plan.kind = kind;
        plan.key = key;
        plan.rigidbody = body;
        plan.colliders.clear();
        return plan;
    };
    planCount_ = 0;
    bodyIndex_.clear();
    scene_.FindObjectsOfType(planBodies_);
    for (Rigidbody* body : planBodies_) {
        if (!body->IsActiveAndEnabled())
            continue;
        bodyIndex_.push_back({body, planCount_});
        next(PhysicsEntry::Kind::Body, body, body);
    }
    std::sort(bodyIndex_.begin(), bodyIndex_.end());
    planStatics_.clear();
    planTriggers_.clear();
    scene_.FindObjectsOfType(planColliders_);
    for (Collider* c : planColliders_) {
        if (!c->IsActiveAndEnabled())
            continue;
        Rigidbody* body = c->AttachedRigidbody();
        if (body && !body->IsActiveAndEnabled())
            continue;
        if (c->isTrigger) {
            planTriggers_.push_back({c, body});
        } else if (body) {
            auto at = std::lower_bound(bodyIndex_.begin(), bodyIndex_.end(),
                                       std::pair<const Rigidbody*, std::size_t>{body, 0});
            plans_[at->second].colliders.push_back(c);
        } else {
            planStatics_.push_back(c);
        }
    }
    for (Collider* c : planStatics_)
        next(PhysicsEntry::Kind::Static, c, nullptr).colliders.push_back(c);
    for (auto [c, body] : planTriggers_)
        next(PhysicsEntry::Kind::Trigger, c, body).colliders.push_back(c);
}

bool BulletScene::Matches(const PhysicsEntry& entry, const Planned& plan) const {
    if (entry.kind != plan.kind || entry.bodyKey != plan.rigidbody ||
        entry.colliders.size() != plan.colliders.size())
        return false;
    // Order counts too, because a child's index in the compound leads back to its collider.
    for (std::size_t i = 0; i < plan.colliders.size(); ++i) {
        if (entry.colliders[i].Get() != plan.colliders[i])
            return false;
    }
    return EntryValid(entry);
}

void BulletScene::Rebuild() {
    dirty_ = false;
    old_.clear();
    for (auto& entry : entries_)
        old_.emplace_back(entry->key, std::move(entry));
    auto byKey = [](const auto& a, const auto& b) {
        return std::less<const void*>()(a.first, b.first);
    };
    std::sort(old_.begin(), old_.end(), byKey);
    entries_.clear();
    triggers_.clear();
    live_.clear();
    Plan();
    for (std::size_t p = 0; p < planCount_; ++p) {
        const Planned& plan = plans_[p];
        auto found = std::lower_bound(
            old_.begin(), old_.end(), plan.key,
            [](const auto& e, const void* key) { return std::less<const void*>()(e.first, key); });
        std::unique_ptr<PhysicsEntry> previous;
        if (found != old_.end() && found->first == plan.key)
            previous = std::move(found->second);
        std::unique_ptr<PhysicsEntry> entry;
        if (previous && Matches(*previous, plan)) {
            entry = std::move(previous);
        } else {
            entry = Create(plan, previous.get());
            if (previous)
                Remove(*previous);
        }
        if (!entry)
            continue;
        live_.push_back(entry->key);
        for (const auto& c : entry->colliders)
            live_.push_back(c.Get());
        entries_.push_back(std::move(entry));
    }
    triggers_.clear();
    std::uint32_t layersPresent = 0;  // the layers of the entries, as bits
    std::uint32_t worldLayers = 0;    // the layers of the entries that are not triggers
    for (const auto& entry : entries_) {
        auto bit = static_cast<std::uint32_t>(LayerBit(entry->layer));
        layersPresent |= bit;
        if (entry->kind == PhysicsEntry::Kind::Trigger)
            triggers_.push_back(entry.get());
        else
            worldLayers |= bit;
    }
    // Asked for every trigger on every step; the layer matrix never changes after loading.
    meetAnything_ = 0;
    meetWorld_ = 0;
    for (int layer = 0; layer < PhysicsSettings::LayerCount; ++layer) {
        auto bit = static_cast<std::uint32_t>(LayerBit(layer));
        if (MeetsAny(settings_, layer, layersPresent))
            meetAnything_ |= bit;
        if (MeetsAny(settings_, layer, worldLayers))
            meetWorld_ |= bit;
    }
    // In creation order: the order objects leave Bullet's lists changes later steps.
    gone_.clear();
    for (auto& [key, entry] : old_) {
        if (entry)
            gone_.push_back(entry.get());
    }
    std::sort(gone_.begin(), gone_.end(),
              [](const PhysicsEntry* a, const PhysicsEntry* b) { return a->serial < b->serial; });
    for (PhysicsEntry* entry : gone_)
        Remove(*entry);
    old_.clear();
    std::sort(live_.begin(), live_.end(), std::less<const void*>());
    reporter_.Retain(live_);
}

std::unique_ptr<PhysicsEntry> BulletScene::Create(const Planned& plan,
                                                  const PhysicsEntry* previous) {
    auto entry = std::make_unique<PhysicsEntry>();
    entry->kind = plan.kind;
    entry->serial = nextSerial_++;
    entry->key = plan.key;
    entry->bodyKey = plan.rigidbody;
    entry->rigidbody = plan.rigidbody;
    for (Collider* c : plan.colliders) {
        entry->colliders.emplace_back(c);
        entry->keys.push_back(KeyOf(*c));
    }
    if (plan.kind == PhysicsEntry::Kind::Body)
        CreateBody(*entry, previous);
    else
        CreateSingle(*entry);
    if (!entry->object)
        return nullptr;
    return entry;
}

// Shifts the origin to the centre of mass, as Bullet turns a body about its origin. An unrotated
// object at height 2 with centerOfMass (0, -0.5, 0) gives a pose at height 1.5.
btTransform BulletScene::BodyPose(const PhysicsEntry& entry) const {
    const Transform& t = entry.rigidbody->GetTransform();
    Quat rotation = t.Rotation();
    return btTransform(ToBullet(rotation), ToBullet(t.Position() + rotation * entry.centerOfMass));
}

void BulletScene::CreateBody(PhysicsEntry& entry, const PhysicsEntry* previous) {
    Rigidbody& rb = *entry.rigidbody;
    entry.layer = rb.Object().Layer();
    entry.kinematic = rb.isKinematic;
    entry.centerOfMass = rb.centerOfMass;
    entry.mass = rb.mass;
    btTransform pose = BodyPose(entry);
    // Children are placed relative to the centre of mass: with the object at height 2 and the pose
    // at 1.5, a collider at the object's origin ends up at (0, 0.5, 0) in the compound.
    btTransform toBody = pose.inverse();
    auto* compound = entry.shapes.Add(std::make_unique<btCompoundShape>());
    for (const auto& ref : entry.colliders) {
        // A collider without a shape is skipped in both lists, so that children[i] stays the owner
        // of compound child i.
        if (btCollisionShape* shape = BuildShape(*ref, true, entry.shapes)) {
            compound->addChildShape(toBody * ColliderPose(*ref), shape);
            entry.children.push_back(ref.Get());
        }
    }
    btCollisionShape* shape = compound;
    if (entry.children.empty())
        shape = entry.shapes.Add(std::make_unique<btEmptyShape>());
    float mass = entry.kinematic ? 0.0f : std::max(rb.mass, MinMass);
    btVector3 inertia(0, 0, 0);
    if (!entry.kinematic)
        shape->calculateLocalInertia(mass, inertia);
    // With no collider shape to derive it from, the inertia is a tenth of the mass on each axis,
    // so 10 kg gives 1; zero would keep the body from turning.
    if (entry.children.empty())
        inertia = btVector3(mass, mass, mass) * 0.1f;
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = pose;
    auto body = std::make_unique<btRigidBody>(info);
    if (entry.kinematic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
    } else if (!entry.children.empty()) {
        // Fast cars would pass through thin walls in one step without a swept test.
        btVector3 min, max;
        // Bounds of 2 x 1 x 4 have 1 as their thinnest side, so radius is 0.5: the swept test
        // starts at 0.25 m moved in a step and sweeps a sphere of 0.2 m.
        compound->getAabb(btTransform::getIdentity(), min, max);
        btScalar radius = (max - min).absolute()[(max - min).minAxis()] * 0.5f;
        body->setCcdMotionThreshold(radius * 0.5f);
        body->setCcdSweptSphereRadius(radius * 0.4f);
    }
    // A rebuilt body goes on at its old speed; the pending velocities serve when there is no old
    // body.
    if (previous && previous->Body()) {
        body->setLinearVelocity(previous->Body()->getLinearVelocity());
        body->setAngularVelocity(previous->Body()->getAngularVelocity());
    } else {
        body->setLinearVelocity(ToBullet(rb.pendingVelocity_));
        body->setAngularVelocity(ToBullet(rb.pendingAngularVelocity_));
    }
    rb.pendingVelocity_ = Vec3::Zero();
    rb.pendingAngularVelocity_ = Vec3::Zero();
    entry.lastPosition = rb.GetTransform().Position();
    entry.lastRotation = rb.GetTransform().Rotation();
    btRigidBody* raw = body.get();
    entry.object = std::move(body);
    // Needs entry.object in place, since it reaches the body through the entry. It also runs
    // before the body is added, so that addRigidBody finds the gravity flag already set.
    ApplyBodySettings(entry);
    Tag(*raw, entry);
    // The mask lets everything through because LayerFilter decides between this world's own
    // objects; the group still counts against untagged ones.
    world_->addRigidBody(raw, LayerBit(entry.layer), btBroadphaseProxy::AllFilter);
    raw->setGravity(rb.useGravity && !entry.kinematic ? world_->getGravity() : btVector3(0, 0, 0));
}

void BulletScene::CreateSingle(PhysicsEntry& entry) {
    Collider& c = *entry.colliders.front();
    entry.layer = c.Object().Layer();
    // Only a trigger can have a body here, as the other colliders of a body go into its compound.
    bool moving = entry.bodyKey != nullptr;
    btCollisionShape* shape = BuildShape(c, moving, entry.shapes);
    if (!shape)
        return;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(shape);
    object->setWorldTransform(ColliderPose(c));
    object->setInterpolationWorldTransform(object->getWorldTransform());
    int flags =
        moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    bool trigger = entry.kind == PhysicsEntry::Kind::Trigger;
    if (trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    if (moving)
        object->setActivationState(DISABLE_DEACTIVATION);
    Tag(*object, entry);
    if (!trigger)
        world_->addCollisionObject(object.get(), LayerBit(entry.layer),
                                   btBroadphaseProxy::AllFilter);
    entry.object = std::move(object);
}

void BulletScene::Remove(PhysicsEntry& entry) {
    if (!entry.object)
        return;
    // Listeners are told while the body is still in the world, so they can take their constraints
    // off it. The copy of the list lets them unregister during the call.
    if (btRigidBody* body = entry.Body()) {
        for (StepListener* listener : std::vector<StepListener*>(listeners_))
            listener->BodyRemoved(*body);
    }
    if (entry.kind != PhysicsEntry::Kind::Trigger)
        world_->removeCollisionObject(entry.object.get());
    entry.object.reset();
}

// Runs at creation and before each step, so edits to these fields take hold at the next step
// without a rebuild.
void BulletScene::ApplyBodySettings(PhysicsEntry& entry) {
    Rigidbody& rb = *entry.rigidbody;
    btRigidBody& body = *entry.Body();
    body.setDamping(DampingOf(rb.drag), DampingOf(rb.angularDrag));
    body.setAngularFactor(rb.freezeRotation ? 0.0f : 1.0f);
    bool gravity = rb.useGravity && !entry.kinematic;
    body.setFlags(gravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                          : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(gravity ? world_->getGravity() : btVector3(0, 0, 0));
    // A mass of zero or less is ignored and the body keeps its former one. Inertia depends on mass
    // and shape, so it is worked out again only when the mass changed.
    if (!entry.kinematic && rb.mass != entry.mass && rb.mass > 0) {
        entry.mass = rb.mass;
        btVector3 inertia(0, 0, 0);
        body.getCollisionShape()->calculateLocalInertia(rb.mass, inertia);
        body.setMassProps(rb.mass, inertia);
        body.updateInertiaTensor();
    }
}

btRigidBody* BulletScene::BodyOf(const Rigidbody& rigidbody) {
    if (!rigidbody.IsActiveAndEnabled())
        return nullptr;
    EnsureCurrent();
    for (const auto& entry : entries_) {
        if (entry->kind == PhysicsEntry::Kind::Body && entry->key == &rigidbody)
            return entry->Body();
    }
    return nullptr;
}

void BulletScene::PlaceBody(const Rigidbody& rigidbody) {
    if (!BodyOf(rigidbody))
        return;
    for (const auto& entry : entries_) {
        if (entry->key == &rigidbody)
            SyncBody(*entry, 0);
    }
}

void BulletScene::SyncBody(PhysicsEntry& entry, float seconds) {
    btRigidBody& body = *entry.Body();
    const Transform& t = entry.rigidbody->GetTransform();
    Vec3 position = t.Position();
    Quat rotation = t.Rotation();
    if (entry.kinematic) {
        btTransform pose = BodyPose(entry);
        body.setWorldTransform(pose);
        btVector3 linear, angular;
        // The interpolation pose is still where the last step left the body, so the difference is
        // this step's travel: 0.1 m in 0.02 s gives 5 m/s. Bullet makes the same comparison inside
        // the step, so that pose must stay as it is here.
        if (seconds > 0) {
            btTransformUtil::calculateVelocity(body.getInterpolationWorldTransform(), pose, seconds,
                                               linear, angular);
            entry.preStepVelocity = linear;
        }
    } else if (!(position == entry.lastPosition) || !(rotation == entry.lastRotation)) {
        // Someone moved the transform: the body jumps there and keeps its velocity.
        btTransform pose = BodyPose(entry);
        // Both poses are set, so the jump is not read as motion, and a sleeping body is woken. The
        // bounds are renewed at once for queries made before the next step.
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        body.activate(true);
        world_->updateSingleAabb(&body);
    }
    entry.lastPosition = position;
    entry.lastRotation = rotation;
}

void BulletScene::SyncSingle(PhysicsEntry& entry) {
    Collider* c = entry.colliders.front().Get();
    if (entry.poseMemo.Holds(*c, entry.object->getWorldTransform()))
        return;
    btTransform pose = ColliderPose(*c);
    entry.poseMemo.Remember(*c, pose);
    if (pose == entry.object->getWorldTransform())
        return;
    entry.object->setWorldTransform(pose);
    if (!entry.bodyKey)
        entry.object->setInterpolationWorldTransform(pose);
    if (entry.kind != PhysicsEntry::Kind::Trigger)
        world_->updateSingleAabb(entry.object.get());
}

void BulletScene::SyncBeforeStep(float seconds) {
    // After this the components behind the entries are live, so the code below uses them without
    // null tests.
    EnsureCurrent();
    for (auto& entry : entries_) {
        if (entry->kind == PhysicsEntry::Kind::Body) {
            ApplyBodySettings(*entry);
            SyncBody(*entry, seconds);
            // Kept from before the solver changes it; for a kinematic body SyncBody has set it
            // already.
            if (!entry->kinematic)
                entry->preStepVelocity = entry->Body()->getLinearVelocity();
        } else {
            SyncSingle(*entry);
        }
    }
}

void BulletScene::WriteBack() {
    for (auto& entry : entries_) {
        // A sleeping body did not move, and its transform already holds what its pose comes to:
        // it was written in the step that last moved it, and a transform moved since then has
        // placed the body and woken it before this step.
        if (entry->Dynamic() && entry->Body()->isActive()) {
            const btTransform& pose = entry->Body()->getWorldTransform();
            Quat rotation = FromBullet(pose.getRotation());
            Vec3 position = FromBullet(pose.getOrigin()) - rotation * entry->centerOfMass;
            Transform& t = entry->rigidbody->GetTransform();
            t.SetPositionAndRotation(position, rotation);
            entry->lastPosition = t.Position();
            entry->lastRotation = t.Rotation();
        }
    }
    // Triggers ride on their bodies, so that queries between steps see them in place.
    for (auto& entry : entries_) {
        if (entry->kind == PhysicsEntry::Kind::Trigger && entry->bodyKey)
            SyncSingle(*entry);
    }
    // Bullet updates bounds before it moves the bodies; queries until the next step need the
    // bounds where the bodies are now. Only the bodies it moved have new bounds: setting a static
    // or kinematic object's unchanged bounds again leaves the broadphase's trees and pairs as they
    // are, and the next step sets them anyway before it looks for pairs. The world's own order is
    // kept, as its updateAabbs walks it.
    const btCollisionObjectArray& objects = world_->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* object = objects[i];
        if (!object->isStaticOrKinematicObject() && object->isActive())
            world_->updateSingleAabb(object);
    }
}

void BulletScene::Step(float seconds) {
    validated_ = false;
    SyncBeforeStep(seconds);
    // Listeners may add or remove listeners: each pass walks a copy, kept in a member buffer.
    stepListeners_.assign(listeners_.begin(), listeners_.end());
    for (StepListener* listener : stepListeners_)
        listener->BeforeStep(seconds);
    // One step of exactly `seconds`, with no interpolation, so that runs repeat exactly.
    world_->stepSimulation(seconds, 0, seconds);
    stepListeners_.assign(listeners_.begin(), listeners_.end());
    for (StepListener* listener : stepListeners_)
        listener->AfterStep(seconds);
    WriteBack();
    reporter_.Collect(*dispatcher_, *this);
    reporter_.Dispatch();
}

std::uint64_t BulletScene::StateHash() const {
    Fnv1a hash;
    auto mix = [&](btScalar value) {
        auto f = static_cast<float>(value);
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        hash.Word(bits);
    };
    auto mixVector = [&](const btVector3& v) {
        mix(v.x());
        mix(v.y());
        mix(v.z());
    };
    for (const auto& entry : entries_) {
        const btRigidBody* body = entry->Body();
        if (!body)
            continue;
        const btTransform& pose = body->getWorldTransform();
        mixVector(pose.getOrigin());
        btQuaternion q = pose.getRotation();
        mix(q.x());
        mix(q.y());
        mix(q.z());
        mix(q.w());
        mixVector(body->getLinearVelocity());
        mixVector(body->getAngularVelocity());
    }
    return hash.Value();
}

}  // namespace crumple::platform
