/*
 * Plans a route to one destination on demand and answers steering questions from the cached
 * result. SetDestination only records the target and marks a plan as due; the route queries go
 * through CurrentPath, which calls Plan when a plan is due, the object has moved or the mesh
 * version has changed. The const queries therefore write the mutable plan fields, and a path
 * pointer from CurrentPath holds its content only until the next plan.
 */
#include "platform/nav/NavMeshAgent.h"

#include <algorithm>

#include "platform/nav/NavMeshSystem.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"

namespace crumple::platform {

namespace {

// Moves smaller than this reuse the plan; corners nearer than this count as reached.
constexpr float SamePlace = 1e-3f;
constexpr float Reached = 0.05f;

// Starts at the second corner, so an empty or one-corner route measures 0.
float PathLength(const std::vector<Vec3>& corners) {
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i)
        length += Distance(corners[i - 1], corners[i]);
    return length;
}

}  // namespace

NavMeshSystem* NavMeshAgent::System() const {
    return NavMeshSystem::Of(GetScene());
}

Vec3 NavMeshAgent::SearchExtents(const NavMeshSystem& system) const {
    // The mesh stops one build radius short of walls, so an agent touching a wall still finds it.
    const NavMeshBuildSettings& built = system.Settings();
    // These are half extents around the agent. With the default values of both classes the reach
    // is 0.5 + 1 + 0.4 = 1.9 m sideways and 2 + 0.5 = 2.5 m up and down.
    float horizontal = std::max(radius, 0.01f) + built.agentRadius + built.cellSize;
    float vertical = std::max(height, built.cellHeight) + built.agentMaxClimb;
    return {horizontal, vertical, horizontal};
}

bool NavMeshAgent::IsOnNavMesh() const {
    NavMeshSystem* system = System();
    if (!system || !system->Mesh())
        return false;
    return system->Mesh()
        ->NearestPoint(GetTransform().Position(), SearchExtents(*system))
        .has_value();
}

// The start and version are stored before the later checks can fail, so a failed plan is not tried
// again on each query, only after a move, a mesh change or a new destination.
bool NavMeshAgent::Plan(Vec3 from) const {
    planDue_ = false;
    hasPath_ = false;
    plannedFrom_ = from;
    NavMeshSystem* system = System();
    if (!system)
        return false;
    plannedVersion_ = system->Version();
    if (!hasDestination_ || !IsActiveAndEnabled() || !system->Mesh())
        return false;
    // Planned every step: the path's storage is reused, and stale content is never read
    // (hasPath_ guards it).
    hasPath_ = system->Mesh()->FindPath(from, destination_, SearchExtents(*system), path_);
    return hasPath_;
}

bool NavMeshAgent::SetDestination(Vec3 worldTarget) {
    // Planned on the first question about the route: an owner that sets a destination every
    // step and reads the route once pays for one plan, not two.
    destination_ = worldTarget;
    hasDestination_ = true;
    hasPath_ = false;
    planDue_ = true;
    // Stored although nothing is planned yet: CurrentPath measures movement from here, and an
    // object that has not moved then takes the planDue_ branch.
    plannedFrom_ = GetTransform().Position();
    NavMeshSystem* system = System();
    plannedVersion_ = system ? system->Version() : 0;
    // A route exists exactly when the start lies on the mesh.
    return system && IsActiveAndEnabled() && system->Mesh() &&
           system->Mesh()->NearestPoint(plannedFrom_, SearchExtents(*system)).has_value();
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    planDue_ = false;
    hasPath_ = false;
}

const NavPath* NavMeshAgent::CurrentPath() const {
    if (!hasDestination_)
        return nullptr;
    Vec3 position = GetTransform().Position();
    NavMeshSystem* system = System();
    // Movement counts from the last planned start, not the last query, so slow creep adds up:
    // steps of 0.4 mm in one direction trigger a new plan at the third, 1.2 mm away.
    bool stale = !system || system->Version() != plannedVersion_ ||
                 (position - plannedFrom_).SquaredLength() > SamePlace * SamePlace;
    if (stale) {
        Plan(position);
    } else if (planDue_) {
        Plan(plannedFrom_);
    }
    return hasPath_ ? &path_ : nullptr;
}

bool NavMeshAgent::HasPath() const {
    return CurrentPath() != nullptr;
}

bool NavMeshAgent::PathComplete() const {
    const NavPath* path = CurrentPath();
    return path && path->complete;
}

// Returns a copy, which stays valid when a later query plans again into path_.
std::vector<Vec3> NavMeshAgent::Corners() const {
    const NavPath* path = CurrentPath();
    return path ? path->corners : std::vector<Vec3>{};
}

float NavMeshAgent::RemainingDistance() const {
    const NavPath* path = CurrentPath();
    return path ? PathLength(path->corners) : 0.0f;
}

std::optional<Vec3> NavMeshAgent::NextCorner(const NavPath& path) const {
    const std::vector<Vec3>& corners = path.corners;
    if (corners.size() < 2 || PathLength(corners) <= std::max(stoppingDistance, Reached))
        return std::nullopt;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        if (Distance(corners[i], corners.front()) > Reached)
            return corners[i];
    }
    return std::nullopt;
}

Vec3 NavMeshAgent::SteeringTarget() const {
    const NavPath* path = CurrentPath();
    std::optional<Vec3> corner = path ? NextCorner(*path) : std::nullopt;
    return corner ? *corner : GetTransform().Position();
}

Vec3 NavMeshAgent::DesiredVelocity() const {
    const NavPath* path = CurrentPath();
    std::optional<Vec3> corner = path ? NextCorner(*path) : std::nullopt;
    if (!corner)
        return Vec3::Zero();
    // Measured from the projected start, so an object's height above the mesh does not tilt the
    // direction. NextCorner only returns corners farther than Reached from that start, so the
    // vector is never zero.
    return (*corner - path->corners.front()).Normalized() * speed;
}

void NavMeshAgent::OnDisable() {
    planDue_ = false;
    hasPath_ = false;
}

void NavMeshAgent::DescribeFields(FieldList<NavMeshAgent>& f) {
    f.Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("avoidancePriority", &NavMeshAgent::avoidancePriority)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
}

}  // namespace crumple::platform
