#pragma once

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::platform {

/// How AddForce and AddTorque read their value.
enum class ForceMode {
    Force,           ///< N (or N m), spread over the next step
    Impulse,         ///< N s, applied at once: velocity changes by impulse / mass
    VelocityChange,  ///< m/s (or rad/s), applied at once whatever the mass
    Acceleration,    ///< m/s² (or rad/s²), spread over the next step whatever the mass
};

/// Makes its object (with the colliders of its hierarchy) a simulated body. The world writes the
/// body's pose to this object's transform after each step.
class Rigidbody : public Component {
public:
    float mass = 1;  ///< (kg)
    float drag = 0;  ///< linear damping (1/s): with no other force speed decays as exp(-drag t)
    float angularDrag = 0.05f;  ///< the same for spin (1/s)
    bool useGravity = true;
    bool isKinematic = false;  ///< moved by its transform, pushes others, is not pushed
    bool freezeRotation = false;
    Vec3 centerOfMass = Vec3::Zero();  ///< local offset from the object's origin (m, unscaled)

    Vec3 Velocity() const;  ///< world (m/s)
    void SetVelocity(Vec3 velocity);
    Vec3 AngularVelocity() const;  ///< world (rad/s)
    void SetAngularVelocity(Vec3 velocity);
    /// The velocity of the body at a world point (m/s).
    Vec3 PointVelocity(Vec3 worldPoint) const;
    /// The world position of the centre of mass (m).
    Vec3 WorldCenterOfMass() const;
    /// The world let the body rest after it lay still for a while; any push wakes it.
    bool IsSleeping() const;

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void SetKinematic(bool kinematic);
    void SetMass(float kg);
    /// Moves the body at once to a world pose (and its transform); keeps velocities unless
    /// `stop`.
    void Teleport(Vec3 position, Quat rotation, bool stop = false);

    void OnEnable() override;
    void OnDisable() override;

    static void DescribeFields(FieldList<Rigidbody>& f);

private:
    friend class BulletScene;
    /// Velocities asked for before the body exists; the world gives them to the new body.
    Vec3 pendingVelocity_ = Vec3::Zero();
    Vec3 pendingAngularVelocity_ = Vec3::Zero();
};

}  // namespace crumple::platform
