#include "combat/CloseUpCamera.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "combat/Car1.h"
#include "combat/CarGlass.h"
#include "combat/DeformableMesh.h"
#include "combat/MeshCache.h"
#include "platform/core/Quat.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/Scene.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace crumple::combat {

using platform::SceneObject;
using platform::Vec3;

namespace {

/// Ignores the crumbs a repair leaves behind (m).
constexpr float MovedAtLeast = 1e-4f;

/// The middle of the car's hull mesh, or a little above its root when it has none.
Vec3 HullCentre(SceneObject& car) {
    auto* link = car.GetComponent<Car1>();
    DeformableMesh* hull = link ? link->CarHullDeformable.Get() : nullptr;
    if (hull && hull->MeshFilter && hull->meshCache)
        return hull->MeshFilter->GetTransform().TransformPoint(hull->meshCache->Bounds.center);
    return car.GetTransform().TransformPoint({0, 0.8f, 0});
}

/// Whether the segment from `a` to `b` passes through the box (slab test).
bool SegmentCrossesBox(Vec3 a, Vec3 b, const platform::Bounds& box) {
    Vec3 lo = box.Min(), hi = box.Max();
    float enter = 0, leave = 1;
    const float from[3] = {a.x, a.y, a.z}, to[3] = {b.x, b.y, b.z};
    const float low[3] = {lo.x, lo.y, lo.z}, high[3] = {hi.x, hi.y, hi.z};
    for (int axis = 0; axis < 3; ++axis) {
        float d = to[axis] - from[axis];
        if (std::fabs(d) < 1e-9f) {
            if (from[axis] < low[axis] || from[axis] > high[axis])
                return false;
            continue;
        }
        float t0 = (low[axis] - from[axis]) / d, t1 = (high[axis] - from[axis]) / d;
        enter = std::max(enter, std::min(t0, t1));
        leave = std::min(leave, std::max(t0, t1));
        if (enter > leave)
            return false;
    }
    return true;
}

/// Whether the segment passes through the car's body: its hull mesh's box, a little larger.
bool SegmentCrossesCar(Vec3 a, Vec3 b, SceneObject& car) {
    auto* link = car.GetComponent<Car1>();
    DeformableMesh* hull = link ? link->CarHullDeformable.Get() : nullptr;
    if (!hull || !hull->MeshFilter || !hull->meshCache)
        return false;
    const platform::Transform& at = hull->MeshFilter->GetTransform();
    platform::Bounds box = hull->meshCache->Bounds;
    box.extents += Vec3::One() * 0.15f;
    return SegmentCrossesBox(at.InverseTransformPoint(a), at.InverseTransformPoint(b), box);
}

Vec3 Flat(Vec3 v) {
    return {v.x, 0, v.z};
}

}  // namespace

SceneObject* CloseUpCamera::FindCar(platform::Scene& scene, const std::string& which) {
    if (which.empty()) {
        auto* registry = platform::VehicleRegistry::Of(scene);
        platform::VehicleController* player = registry ? registry->PlayerVehicle() : nullptr;
        return player ? &player->Object() : nullptr;
    }
    std::vector<Car1*> cars = scene.FindObjectsOfType<Car1>();
    if (which == "damaged") {
        SceneObject* worst = nullptr;
        float most = -1;
        for (Car1* link : cars) {
            DeformableMesh* hull = link->CarHullDeformable.Get();
            float damage = hull ? hull->AverageStructuralDamage() : 0;
            if (damage > most) {
                most = damage;
                worst = &link->Object();
            }
        }
        return worst;
    }
    int place = 0;
    auto [end, failure] = std::from_chars(which.data(), which.data() + which.size(), place);
    if (failure != std::errc() || end != which.data() + which.size() || place < 1 ||
        place > static_cast<int>(cars.size()))
        return nullptr;
    return &cars[static_cast<std::size_t>(place - 1)]->Object();
}

Vec3 CloseUpCamera::DamageCentre(SceneObject& car) {
    Vec3 sum;
    float weight = 0;
    for (DeformableMesh* part : car.GetComponentsInChildren<DeformableMesh>()) {
        if (!part->MeshFilter || !part->meshCache)
            continue;
        const std::vector<Vec3>& rest = part->meshCache->Vertices;
        const std::vector<Vec3>& now = part->deformedVertices;
        Vec3 local;
        float partWeight = 0;
        for (std::size_t i = 0; i < now.size() && i < rest.size(); ++i) {
            float moved = (now[i] - rest[i]).Length();
            if (moved < MovedAtLeast)
                continue;
            local += now[i] * moved;
            partWeight += moved;
        }
        if (partWeight <= 0)
            continue;
        // The weighted mean is a point of the part, so it may be moved to the world as one.
        sum += part->MeshFilter->GetTransform().TransformPoint(local / partWeight) * partWeight;
        weight += partWeight;
    }
    Vec3 dents = weight > 0 ? sum / weight : HullCentre(car);
    // A missing window tells of a crash at a glance, but its few vertices weigh little
    // against a dented hull: broken panes pull the view halfway to them.
    Vec3 panes;
    int broken = 0;
    for (CarGlass* pane : car.GetComponentsInChildren<CarGlass>()) {
        if (pane->IsBroken()) {
            panes += pane->GetTransform().Position();
            ++broken;
        }
    }
    if (broken == 0)
        return dents;
    panes = panes / static_cast<float>(broken);
    return weight > 0 ? (dents + panes) * 0.5f : panes;
}

bool CloseUpCamera::Blocked(Vec3 lens, std::initializer_list<Vec3> sights) const {
    auto* world = platform::PhysicsWorld::Of(GetScene());
    SceneObject* framed = car.Get();
    if (!world || !framed)
        return false;
    auto foreign = [framed](const platform::Collider* c) {
        if (!c)
            return false;
        const platform::Transform& own = c->GetTransform();
        return &own != &framed->GetTransform() && !own.IsChildOf(framed->GetTransform());
    };
    // Other cars by their bodies: their colliders are boxes, smaller than the bodies.
    for (Car1* other : GetScene().FindObjectsOfType<Car1>()) {
        if (&other->Object() == framed)
            continue;
        for (Vec3 sight : sights) {
            // The car that dented this one may touch the dents; it only hides them when it
            // stands in front of them.
            Vec3 near = sight + (lens - sight).Normalized() * 0.6f;
            if (SegmentCrossesCar(lens, near, other->Object()))
                return true;
        }
    }
    for (const platform::Collider* c : world->OverlapSphere(lens, 0.3f, {}, false)) {
        if (foreign(c))
            return true;
    }
    for (Vec3 sight : sights) {
        Vec3 toSight = sight - lens;
        auto hit = world->Raycast(lens, toSight.Normalized(), toSight.Length());
        if (hit && foreign(hit->collider))
            return true;
    }
    return false;
}

void CloseUpCamera::OnLateFrame() {
    SceneObject* framed = car.Get();
    if (!framed)
        return;
    Vec3 middle = HullCentre(*framed);
    Vec3 dents = DamageCentre(*framed);
    // Square to the dented side, so the lens sees the dents rather than the panel beside them;
    // a dent in the roof, or none at all, is looked at from the car's right.
    Vec3 side = Flat(dents - middle);
    if (side.Length() < 0.25f)
        side = Flat(framed->GetTransform().Right());
    if (side.SquaredLength() < 1e-6f)
        side = Vec3::Right();
    side = side.Normalized();
    // Between the dents and the middle, so the whole car stays in the picture.
    Vec3 target = middle + (dents - middle) * 0.6f;
    // The car that made the dents is often still against them, or a wall is: the view swings
    // round the dents, a little at a time, to the first place nothing stands in, and then
    // rises to look over what is in the way.
    Vec3 lens;
    bool found = false;
    for (float lift : {height, height * 2.5f}) {
        // Past a right angle the dents would face away.
        for (float turn : {1.0f, -1.0f, 2.0f, -2.0f, 3.2f, -3.2f}) {
            Vec3 around = platform::Quat::AngleAxis(sideAngle * turn, Vec3::Up()) * side;
            Vec3 candidate = dents + around * distance + Vec3::Up() * lift;
            candidate.y = std::max(candidate.y, middle.y + 0.5f);
            lens = candidate;
            if (!Blocked(candidate, {target, dents})) {
                found = true;
                break;
            }
        }
        if (found)
            break;
    }
    if (!found)
        lens = dents + platform::Quat::AngleAxis(sideAngle, Vec3::Up()) * side * distance +
               Vec3::Up() * height * 2.5f;
    platform::Transform& self = GetTransform();
    self.SetPosition(lens);
    self.LookAt(target);
}

}  // namespace crumple::combat
