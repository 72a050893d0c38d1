/*
 * Builds a bare Bullet world from a scene's box colliders and cars, to be stepped beside the
 * engine's own. The constructor reads the scene once: solid boxes without a rigidbody become
 * static objects, and each car becomes a compound body driven by a raycast vehicle. Each step then
 * copies steering and drive from the engine's cars to their twins by index and advances the world.
 * Poses are read at construction and not again, so the two worlds share inputs but their cars may
 * drift apart.
 */
#include "RawVehicleWorld.h"

#include <cmath>
#include <numbers>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"

namespace crumple::bench {

namespace {

using platform::BoxCollider;
using platform::Rigidbody;
using platform::VehicleController;
using platform::WheelCollider;

btVector3 ToBt(platform::Vec3 v) {
    return {v.x, v.y, v.z};
}

// The offset is in the transform's local space. The result holds rotation and position but no
// scale, which is why HalfExtents puts the scale into the box size instead.
btTransform PoseOf(const platform::Transform& t, platform::Vec3 offset = {}) {
    platform::Quat q = t.Rotation();
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBt(t.TransformPoint(offset)));
}

btVector3 HalfExtents(const BoxCollider& box) {
    // A mirrored object has a negative scale, so the absolute values below keep the half extents
    // positive.
    platform::Vec3 s = platform::Scale(box.size, box.GetTransform().LossyScale()) * 0.5f;
    return {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
}

/// Bullet's default wheel raycaster, less the chassis: the wheels are mounted inside it.
class ChassisFreeRaycaster : public btVehicleRaycaster {
public:
    ChassisFreeRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis)
        : world_(world), chassis_(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            Callback(const btVector3& a, const btVector3& b, const btCollisionObject& self)
                : ClosestRayResultCallback(a, b), self_(self) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                // The broadphase proxy's client object is the collision object itself, so
                // comparing addresses drops this car's chassis. Without it a wheel ray starting
                // inside the body could take the chassis for the ground.
                return proxy->m_clientObject != &self_ &&
                       ClosestRayResultCallback::needsCollision(proxy);
            }
            const btCollisionObject& self_;
        } callback(from, to, chassis_);
        world_.rayTest(from, to, callback);
        if (!callback.hasHit())
            return nullptr;
        result.m_hitPointInWorld = callback.m_hitPointWorld;
        result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
        // The fraction runs from 0 at the ray's start to 1 at its end: a hit at 0.25 of a 0.8 m
        // ray lies 0.2 m along it. The vehicle takes a non-null return as ground contact.
        result.m_distFraction = callback.m_closestHitFraction;
        return const_cast<btCollisionObject*>(callback.m_collisionObject);
    }

private:
    btDynamicsWorld& world_;
    const btCollisionObject& chassis_;
};

}  // namespace

// Bullet keeps raw pointers between these parts, so the declaration order matters: members die in
// reverse, vehicles before their raycasters and bodies, bodies before their shapes, and the world
// after them all.
struct RawVehicleWorld::Parts {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btVehicleRaycaster>> raycasters;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    /// The engine's cars, in the order of `vehicles`: each step the bare cars get their drive
    /// and steering, so that both worlds see alike traffic.
    std::vector<platform::Ref<VehicleController>> cars;

    // Detaches everything while it still exists, because the world is destroyed last and would
    // otherwise reach into freed objects.
    ~Parts() {
        for (auto& v : vehicles)
            world.removeAction(v.get());
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
    }

    void AddStatic(const BoxCollider& box) {
        auto& shape = shapes.emplace_back(std::make_unique<btBoxShape>(HalfExtents(box)));
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
        object->setWorldTransform(PoseOf(box.GetTransform(), box.center));
        world.addCollisionObject(object.get());
        objects.push_back(std::move(object));
    }

    void AddCar(VehicleController& car) {
        Rigidbody& rigid = *car.rigid;
        const platform::Transform& root = car.GetTransform();
        // Bullet puts a body's centre of mass at its origin, so shapes and wheel mounts are given
        // relative to this pose. With the centre at (0, -0.2, 0) and an unscaled box centred at
        // (0, 0.5, 0) on the root, the child sits at (0, 0.7, 0).
        btTransform centre = PoseOf(root, rigid.centerOfMass);
        auto compound = std::make_unique<btCompoundShape>();
        for (BoxCollider* box : car.Object().GetComponentsInChildren<BoxCollider>()) {
            if (box->isTrigger)
                continue;
            auto& shape = shapes.emplace_back(std::make_unique<btBoxShape>(HalfExtents(*box)));
            compound->addChildShape(centre.inverse() * PoseOf(box->GetTransform(), box->center),
                                    shape.get());
        }
        // The inertia comes from the compound's bounds, so it has to be computed after the last
        // child is added.
        btVector3 inertia(0, 0, 0);
        compound->calculateLocalInertia(rigid.mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(rigid.mass, nullptr, compound.get(), inertia);
        // With no motion state, the start pose is taken from here. The body starts at rest,
        // whatever the engine's car is doing.
        info.m_startWorldTransform = centre;
        info.m_angularDamping = rigid.angularDrag;
        auto body = std::make_unique<btRigidBody>(info);
        // Applying engine force does not wake a sleeping body, so a parked car must not be allowed
        // to sleep.
        body->setActivationState(DISABLE_DEACTIVATION);
        // The swept test the engine gives its bodies against thin walls.
        btVector3 min, max;
        compound->getAabb(btTransform::getIdentity(), min, max);
        // Half the shortest side of the bounds: 2 x 1.2 x 4.5 gives 0.6, hence a motion threshold
        // of 0.3 and a swept sphere of 0.24.
        btScalar radius = (max - min).absolute()[(max - min).minAxis()] * 0.5f;
        body->setCcdMotionThreshold(radius * 0.5f);
        body->setCcdSweptSphereRadius(radius * 0.4f);
        world.addRigidBody(body.get());

        btRaycastVehicle::btVehicleTuning tuning;
        auto& raycaster =
            raycasters.emplace_back(std::make_unique<ChassisFreeRaycaster>(world, *body));
        auto vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), raycaster.get());
        vehicle->setCoordinateSystem(0, 1, 2);
        for (WheelCollider* w : car.Object().GetComponentsInChildren<WheelCollider>()) {
            // addWheel copies these values into the wheel, so one tuning object can be refilled
            // for each wheel.
            tuning.m_suspensionStiffness = w->suspensionStiffness;
            tuning.m_suspensionCompression = w->dampingCompression;
            tuning.m_suspensionDamping = w->dampingRelaxation;
            tuning.m_maxSuspensionTravelCm = w->maxSuspensionTravel * 100;
            tuning.m_frictionSlip = w->frictionSlip;
            tuning.m_maxSuspensionForce = w->maxSuspensionForce;
            btVector3 mount = centre.inverse() * ToBt(w->GetTransform().Position());
            btWheelInfo& wheel =
                vehicle->addWheel(mount, btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                  w->suspensionRestLength, w->radius, tuning, w->steer);
            wheel.m_rollInfluence = w->rollInfluence;
        }
        // As an action, the vehicle updates its suspension and wheel friction inside each world
        // step.
        world.addAction(vehicle.get());
        shapes.push_back(std::move(compound));
        objects.push_back(std::move(body));
        vehicles.push_back(std::move(vehicle));
        cars.emplace_back(&car);
    }

    /// The drive and steering the engine's car took in its last step.
    void Mirror(std::size_t index) {
        const VehicleController* car = cars[index].Get();
        btRaycastVehicle& vehicle = *vehicles[index];
        // Without an engine car the twin keeps its last steering and force.
        if (!car)
            return;
        const auto& wheels = car->Wheels();
        int motors = 0;
        for (const auto& w : wheels)
            motors += w && w->motor ? 1 : 0;
        // Wheels are paired by index, so both lists need the same order; the shorter one ends the
        // loop.
        for (int i = 0; i < vehicle.getNumWheels() && i < static_cast<int>(wheels.size()); ++i) {
            const WheelCollider* w = wheels[static_cast<std::size_t>(i)].Get();
            if (!w)
                continue;
            float steer = w->State().steerDegrees * std::numbers::pi_v<float> / 180;
            vehicle.setSteeringValue(steer, i);
            // The drive is split evenly over the motor wheels: 6000 over two gives 3000 each, and
            // the other wheels get 0.
            vehicle.applyEngineForce(w->motor && motors > 0 ? car->DriveForce() / motors : 0, i);
        }
    }
};

RawVehicleWorld::RawVehicleWorld(platform::Scene& scene) : parts_(std::make_unique<Parts>()) {
    parts_->world.setGravity(btVector3(0, -9.81f, 0));
    parts_->world.setForceUpdateAllAabbs(false);  // as the engine's: static bounds never move
    for (BoxCollider* box : scene.FindObjectsOfType<BoxCollider>()) {
        if (!box->AttachedRigidbody() && !box->isTrigger)
            parts_->AddStatic(*box);
    }
    for (VehicleController* car : scene.FindObjectsOfType<VehicleController>())
        parts_->AddCar(*car);
}

// Defined here because deleting Parts needs its complete type.
RawVehicleWorld::~RawVehicleWorld() = default;

void RawVehicleWorld::Step(float seconds) {
    for (std::size_t i = 0; i < parts_->vehicles.size(); ++i)
        parts_->Mirror(i);
    // Zero substeps makes Bullet take a single step of exactly the given length, with no leftover
    // time carried over.
    parts_->world.stepSimulation(seconds, 0, seconds);
}

}  // namespace crumple::bench
