#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Vec3.h"
#include "platform/nav/NavMesh.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::platform {

class NavMeshSystem;

/// Plans routes over the scene's navigation mesh from wherever its object stands and says which
/// way to go. It never moves its own transform: the owner places the object every frame (for a
/// car, at its nose) and steers along DesiredVelocity(). The path is planned again whenever the
/// object has moved since the last plan, so the answers always start at the current position.
class NavMeshAgent : public Component {
public:
    float radius = 0.5f;            ///< horizontal reach when finding the mesh under the agent (m)
    float height = 2.0f;            ///< vertical reach when finding the mesh under the agent (m)
    float speed = 3.5f;             ///< length of DesiredVelocity() while under way (m/s)
    float angularSpeed = 120.0f;    ///< for the owner's steering; the agent turns nothing (deg/s)
    float acceleration = 8.0f;      ///< for the owner's steering; the agent moves nothing (m/s²)
    int avoidancePriority = 50;     ///< kept for data files; agents do not avoid each other
    float stoppingDistance = 0.0f;  ///< DesiredVelocity() is zero this close to the end (m)

    /// The agent's position has the mesh within its reach (horizontally the radius plus the
    /// mesh's wall clearance, vertically the height plus the mesh's climb, above or below).
    bool IsOnNavMesh() const;
    /// Plans a route from the current position to `worldTarget` (m), or toward the nearest
    /// reachable point when the target is off the mesh. False, with no path, when the agent is
    /// off the mesh, disabled, or the scene has no mesh. Cheap enough to call every physics step.
    bool SetDestination(Vec3 worldTarget);
    /// Forgets the destination and the path.
    void ResetPath();
    /// The last target given to SetDestination (m).
    Vec3 Destination() const { return destination_; }
    /// A route exists from the current position.
    bool HasPath() const;
    /// The route reaches the destination itself rather than the nearest reachable point.
    bool PathComplete() const;
    /// The route's corners from the current position, on the mesh, in world space (m).
    std::vector<Vec3> Corners() const;
    /// The route's length from the current position (m); 0 without a path.
    float RemainingDistance() const;
    /// The corner the agent heads for now (m); its own position without a path or once there.
    Vec3 SteeringTarget() const;
    /// Toward the route's next corner at `speed`, in world axes (m/s); zero without a path or
    /// within `stoppingDistance` of its end.
    Vec3 DesiredVelocity() const;

    void OnDisable() override;

    static void DescribeFields(FieldList<NavMeshAgent>& f);

private:
    NavMeshSystem* System() const;
    Vec3 SearchExtents(const NavMeshSystem& system) const;
    /// Plans again when the agent moved or the mesh changed since the last plan.
    const NavPath* CurrentPath() const;
    bool Plan(Vec3 from) const;
    /// The first corner of the path farther than a few centimetres, unless the agent has arrived.
    std::optional<Vec3> NextCorner(const NavPath& path) const;

    Vec3 destination_ = Vec3::Zero();
    bool hasDestination_ = false;
    // The plan is a cache of the route from `plannedFrom_`, refreshed by the const queries.
    mutable NavPath path_;
    mutable bool hasPath_ = false;
    mutable bool planDue_ = false;  ///< a destination was set since the last plan
    mutable Vec3 plannedFrom_ = Vec3::Zero();
    mutable std::uint64_t plannedVersion_ = 0;
};

}  // namespace crumple::platform
