#pragma once

#include <vector>

#include "platform/core/Vec3.h"

namespace crumple::platform {

class Collider;
class Rigidbody;
class SceneObject;

/// One point of contact, from the point of view of the side that receives the report.
struct ContactPoint {
    Vec3 point;                        ///< world (m)
    Vec3 normal;                       ///< unit, pointing FROM the other body TOWARD this one
    float separation = 0;              ///< negative when penetrating (m)
    Collider* thisCollider = nullptr;  ///< this side's own collider of this point
    Collider* otherCollider = nullptr;
};

/// A contact report for one side of a touching pair. Pointers are valid during the call only.
struct Collision {
    Collider* collider = nullptr;         ///< this side's collider of the first point
    Collider* otherCollider = nullptr;    ///< the collider hit (of the first point)
    SceneObject* otherObject = nullptr;   ///< otherCollider's object
    SceneObject* otherRoot = nullptr;     ///< top of the other collider's hierarchy
    int otherLayer = 0;                   ///< layer of otherCollider's object
    Rigidbody* otherRigidbody = nullptr;  ///< null for static geometry
    /// Velocity of the other body MINUS velocity of this body (m/s), both taken just before the
    /// step that produced the report, so it carries the speed of impact.
    Vec3 relativeVelocity;
    std::vector<ContactPoint> contacts;
};

/// The first hit of a ray.
struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;          ///< world (m)
    Vec3 normal;         ///< unit, of the surface hit
    float distance = 0;  ///< from the ray's origin (m)
};

}  // namespace crumple::platform
