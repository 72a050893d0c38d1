#include "combat/DeformableMesh.h"

#include <algorithm>
#include <cmath>

#include "combat/DentRules.h"
#include "combat/MeshCache.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"

namespace crumple::combat {

using platform::Color;
using platform::Vec3;

namespace {

// Floor for a divisor, so a hardness of zero cannot produce an infinite push.
constexpr float MinHardness = 0.01f;
constexpr float MinDentRadius = 0.025f;
// Turns closing speed into push: 20 m/s straight on at hardness 1 gives 0.4.
constexpr float ForcePerSpeed = 0.02f;
/// Below this squared distance a vertex counts as at rest.
constexpr float RestEpsilon = 1e-10f;

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace

// Returns the nearest ancestor that carries both a body and a DeformableMesh. An object with its
// own body has no master, so a master never takes settings from another part.
DeformableMesh* DeformableMesh::FindMaster() const {
    if (Object().GetComponent<platform::Rigidbody>())
        return nullptr;
    for (platform::Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        auto* part = t->Object().GetComponent<DeformableMesh>();
        if (part && t->Object().GetComponent<platform::Rigidbody>())
            return part;
    }
    return nullptr;
}

void DeformableMesh::OnCreate() {
    // The settings are copied once, so later changes to the master do not reach this part. Those
    // not listed, such as MaxDeformationRadius and RecalculateNormals, remain the part's own.
    if (DeformableMesh* master = FindMaster(); master && !OverrideMaster) {
        Hardness = master->Hardness;
        MaxVertexMov = master->MaxVertexMov;
        RandomFactorDeformation = master->RandomFactorDeformation;
        DeformationsScale = master->DeformationsScale;
        DeformMeshCollider = master->DeformMeshCollider;
        DeformedColor = master->DeformedColor;
        ColorDeformationDistance = master->ColorDeformationDistance;
    }
    BindMesh();
    meshCollider = Object().GetComponent<platform::MeshCollider>();
}

void DeformableMesh::OnStart() {
    // A holder inside a model exists only once the model is built, which may come after this
    // part was created; by the first frame it is there.
    BindMesh();
}

void DeformableMesh::OnDisable() {
    // The pending application was a routine of this part and has just been stopped with it;
    // the dents stay in deformedVertices and reach the mesh with the next application.
    applyingChanges = false;
}

bool DeformableMesh::BindMesh() {
    if (!MeshFilter) {
        // The holder of a model node exists only once the model has been built under its
        // object, which may be after this part was created.
        platform::SceneObject* holder = meshHolder ? meshHolder.Get() : &Object();
        if (holder)
            MeshFilter = holder->GetComponent<platform::MeshFilter>();
    }
    if (MeshFilter == deformedMeshFilter.Get())
        return meshCache != nullptr;
    deformedMeshFilter = MeshFilter;
    DropMesh();
    if (!MeshFilter || !MeshFilter->sharedMesh)
        return false;
    meshCache = &MeshCache::GetMeshCache(MeshFilter->sharedMesh);
    savedColors.reset();
    return true;
}

void DeformableMesh::MakeOwnCopy() {
    if (deformedMesh || !BindMesh())
        return;
    // Made at the part's first change, not at its bind: most parts of most cars are never hit,
    // and until then they draw the shared mesh, which is what the copy would hold.
    meshCache->LoadRest();
    deformedMesh = MeshFilter->GetMesh();
    deformedVertices = deformedMesh->Vertices();
    deformedColors = deformedMesh->Colors();
    DeformedNormals = meshCache->Normals;
    normals_.Reset(meshCache->Triangles, meshCache->TrianglesOfVertex, deformedVertices.size());
    alteredVertices.assign(deformedVertices.size(), 0);
    // Built at the part's first dent: a grid for each part cost a start megabytes of memory
    // and milliseconds.
    grid_.Clear();
}

// Empties everything indexed by vertex together, so that no index outlives the mesh it belonged
// to.
void DeformableMesh::DropMesh() {
    deformedMesh.reset();
    meshCache = nullptr;
    deformedVertices.clear();
    deformedColors.clear();
    alteredVertices.clear();
    DeformedNormals.clear();
    normals_.Clear();
    grid_.Clear();
}

void DeformableMesh::OnCollisionBegin(const platform::Collision& collision) {
    ProcessCollision(collision);
}

void DeformableMesh::OnCollisionStay(const platform::Collision& collision) {
    ProcessCollision(collision);
}

// Hands each contact point to the part that owns the collider touched, which need not be this one:
// a part on the body's object distributes the points of its children's colliders.
void DeformableMesh::ProcessCollision(const platform::Collision& collision) {
    // A body's object hears about all its points and a collider's own object hears them again:
    // when the body carries a part, that part alone hands the points out, so none dents twice.
    if (collision.collider) {
        platform::Rigidbody* body = collision.collider->AttachedRigidbody();
        if (body && &body->Object() != &Object() && body->Object().GetComponent<DeformableMesh>())
            return;
    }
    for (const platform::ContactPoint& contact : collision.contacts) {
        platform::Collider* own = contact.thisCollider;
        DeformableMesh* part = nullptr;
        // The cache saves a component lookup per contact. An entry whose part no longer exists is
        // filled in again below instead of gaining a duplicate.
        auto entry =
            std::find_if(ColliderXDeformablesCache.begin(), ColliderXDeformablesCache.end(),
                         [own](const ColliderXDeformable& e) { return e.Collider.Get() == own; });
        if (entry != ColliderXDeformablesCache.end())
            part = entry->Deformable.Get();
        if (!part) {
            part = own ? own->Object().GetComponent<DeformableMesh>() : nullptr;
            // A collider without a part of its own dents this one.
            if (!part)
                part = this;
            if (entry != ColliderXDeformablesCache.end())
                entry->Deformable = part;
            else
                ColliderXDeformablesCache.push_back({own, part});
        }
        part->ContactStep(contact.point, collision.relativeVelocity, contact.normal, collision);
    }
}

// Filters out contacts too weak or moving the wrong way, and turns the rest into a push along the
// contact normal.
void DeformableMesh::ContactStep(Vec3 point, Vec3 velocity, Vec3 normal,
                                 const platform::Collision& collision) {
    if (!BindMesh())
        return;
    // The speed needed grows with the square root of the hardness: 0.5 m/s at hardness 1, 1 m/s at
    // hardness 4.
    if (velocity.SquaredLength() / std::max(Hardness, MinHardness) < 0.25f)
        return;
    // Cosine between the velocity and the normal. Zero or less means the contact slides or
    // separates and leaves no dent.
    float c = Dot(velocity.Normalized(), normal);
    if (!(c > 0))
        return;
    // Only the speed along the normal counts: 20 m/s at 60 degrees to it has c = 0.5, so the push
    // is 10 × 0.02 = 0.2.
    Vec3 force = normal * (c * velocity.Length()) * ForcePerSpeed;
    platform::SceneObject* other =
        collision.otherRigidbody ? &collision.otherRigidbody->Object() : collision.otherRoot;
    // Stored before Deform, which passes this part to its event handlers and to DentRules, so they
    // find the contact behind the current dent.
    LastContact = ContactRecord{other, collision.relativeVelocity};
    Deform(point, force);
}

void DeformableMesh::Deform(Vec3 point, Vec3 force) {
    if (!BindMesh())
        return;
    platform::Transform& holder = MeshFilter->GetTransform();
    Vec3 p = holder.InverseTransformPoint(point);
    if (Hardness < MinHardness)
        Hardness = MinHardness;
    RandomFactorDeformation = Clamp01(RandomFactorDeformation);
    Vec3 f = holder.InverseTransformDirection(force) * (1 / Hardness);
    if (holder.localScale != Vec3::One()) {
        f = {f.x / holder.localScale.x, f.y / holder.localScale.y, f.z / holder.localScale.z};
    }
    float r = f.Length();
    if (MaxDeformationRadius > 0)
        r = std::min(r, MaxDeformationRadius);
    if (r < MinDentRadius)
        return;
    MakeOwnCopy();
    if (ColorDeformationDistance > 0)
        EnsureDeformedColors();
    if (!DentVertices(p, f, r, DeformationsScale))
        return;
    ApplyChangesToMesh();
    OnDeformForce(*this, p, f);
    DentRules::ShowHitEffect(*this, p, f);
    DentRules::PayDentRewards(*this, r);
}

bool DeformableMesh::DentVertices(Vec3 p, Vec3 f, float r, Vec3 s) {
    platform::Transform& holder = MeshFilter->GetTransform();
    const platform::Bounds& bounds = meshCache->Bounds;
    const std::vector<Vec3>& rest = meshCache->Vertices;
    const float r2 = r * r;
    const float R = RandomFactorDeformation;
    const bool scaled = s != Vec3::One();
    const bool tinting = ColorDeformationDistance > 0;
    const bool askColor = tinting && OnGetDeformationColor.HasHandlers();
    const float tintDistance2 = ColorDeformationDistance * ColorDeformationDistance;
    platform::Random& random = GetScene().GetRandom();
    const Color* baseColors = tinting ? BaseColors() : nullptr;
    if (spatialIndex) {
        if (grid_.Empty()) {
            grid_.Build(deformedVertices, meshCache->Bounds);
            // A dent's query never lists more than every vertex: grown once, not dent by dent.
            nearby_.reserve(deformedVertices.size());
        }
        grid_.Near(p, r, deformedVertices, nearby_);
    } else {
        nearby_.resize(deformedVertices.size());
        for (std::uint32_t i = 0; i < nearby_.size(); ++i)
            nearby_[i] = i;
    }
    bool changed = false;
    for (std::uint32_t i : nearby_) {
        Vec3 q = deformedVertices[i];
        float d2 = (q - p).SquaredLength();
        if (d2 > r2)
            continue;
        Vec3 m = f * (1 - d2 / r2);
        if (R > 0)
            m = m * (1 - R) + m * random.Value() * R;
        // The scale is given in world axes: applied to the push as the world sees it.
        if (scaled)
            m = holder.InverseTransformDirection(Scale(holder.TransformDirection(m), s));
        q = q + m;
        if (LimitDeformationToMeshBounds && !bounds.Contains(q))
            q = bounds.ClosestPoint(q);
        Vec3 o = rest[i];
        float e2 = (q - o).SquaredLength();
        if (MaxVertexMov > 0 && e2 > MaxVertexMov * MaxVertexMov)
            q = o + (q - o) * (MaxVertexMov / std::sqrt(e2));
        deformedVertices[i] = q;
        if (!grid_.Empty())
            grid_.Move(i, q);
        normals_.MarkMoved(i);
        changed = true;
        if (tinting) {
            Color t = DeformedColor;
            if (!askColor || OnGetDeformationColor(*this, t)) {
                float factor = Clamp01(e2 / tintDistance2) * DeformedColor.a;
                Color base = baseColors ? baseColors[i] : Color::White();
                deformedColors[i] = Lerp(base, t, factor);
            }
        }
    }
    return changed;
}

// Colours saved by SetCurrentVertexColorsAsOriginal come before those of the rest mesh. Null tells
// the callers to use white; the size checks keep their indexing within range.
const Color* DeformableMesh::BaseColors() const {
    std::size_t count = deformedVertices.size();
    if (savedColors && savedColors->size() == count)
        return savedColors->data();
    if (meshCache && meshCache->Colors.size() == count)
        return meshCache->Colors.data();
    return nullptr;
}

Color DeformableMesh::BaseColor(std::size_t i) const {
    const Color* base = BaseColors();
    return base ? base[i] : Color::White();
}

void DeformableMesh::EnsureDeformedColors() {
    if (deformedColors.size() != deformedVertices.size())
        deformedColors.assign(deformedVertices.size(), Color::White());
}

void DeformableMesh::ApplyChangesToMesh() {
    // An application is already due this frame and will pick up the new dents as well, so many
    // contacts cost one mesh update.
    if (applyingChanges)
        return;
    if (!IsActiveAndEnabled()) {
        // No routine runs for a disabled part: its dent is applied at once instead.
        ImmediateApplyChanges();
        return;
    }
    applyingChanges = true;
    StartRoutine(DeferredApplyChanges());
}

platform::Routine DeformableMesh::DeferredApplyChanges() {
    co_await platform::EndOfFrame{};
    // Cleared before applying, so that a dent made by an OnDeform handler schedules an application
    // of its own instead of being taken for part of this one.
    applyingChanges = false;
    ImmediateApplyChanges();
}

void DeformableMesh::ImmediateApplyChanges() {
    if (!deformedMesh)
        return;
    structuralDamage = -1;
    deformedMesh->MarkDynamic();
    deformedMesh->SetVertices(deformedVertices);
    if (ColorDeformationDistance > 0)
        deformedMesh->SetColors(deformedColors);
    deformedMesh->RecalculateBounds();
    RefreshCollider();
    // Normals only shade the part: with nobody watching they wait, and the moved vertices
    // pile up for the next application that is drawn, which then redoes them all at once.
    if (RecalculateNormals != RecalculateNormalsStrategy::DontRecalculate &&
        GetScene().GetEngine().Presents())
        RecalculateMeshNormals();
    OnDeform(*this);
}

void DeformableMesh::RefreshCollider() {
    if (!meshCollider || (!DeformMeshCollider && !colliderFollowsDents_))
        return;
    const std::vector<int>& triangles = meshCache->Triangles;
    if (DeformMeshCollider) {
        // Rebuilt by the physics world before its next step, never inside a contact report.
        meshCollider->SetMesh(deformedVertices, triangles);
        colliderFollowsDents_ = true;
    } else if (colliderFollowsDents_) {
        meshCollider->SetMesh(meshCache->Vertices, triangles);
        colliderFollowsDents_ = false;
    }
}

void DeformableMesh::RecalculateMeshNormals() {
    // Only the vertices next to those moved since the last application are redone: a hull of
    // thousands of vertices takes one small dent at a time.
    normals_.Refresh(deformedVertices);
    // Any other strategy that reaches this point uses the computed normals for the whole mesh; the
    // one below keeps the mesh's own normals wherever the surface is undented.
    if (RecalculateNormals != RecalculateNormalsStrategy::RecalculateOnlyForDeformed) {
        deformedMesh->SetNormals(normals_.Normals());
        return;
    }
    // A vertex's mark depends on itself and its triangles' vertices, so only the redone ones
    // (the moved vertices and everything sharing a triangle with them) can change theirs.
    const std::vector<Vec3>& rest = meshCache->Vertices;
    const std::vector<std::int32_t>& triangles = meshCache->Triangles;
    // Counts as moved from a distance of 0.00001 upward, the square root of RestEpsilon.
    auto moved = [&](std::size_t i) {
        return (deformedVertices[i] - rest[i]).SquaredLength() >= RestEpsilon;
    };
    // Marks are 0 for an undented vertex, 1 for a moved one and 2 for one that stayed put but
    // shares a triangle with a moved one, whose normal therefore changes too.
    for (std::uint32_t i : normals_.Changed()) {
        std::int32_t mark = moved(i) ? 1 : 0;
        for (const std::uint32_t* t = normals_.TrianglesBegin(i);
             mark == 0 && t != normals_.TrianglesEnd(i); ++t) {
            // The adjacency list gives the position of a triangle's first corner in the index
            // array, so adding 0 to 2 reaches its corners.
            for (std::size_t k = 0; k < 3 && mark == 0; ++k) {
                if (moved(static_cast<std::size_t>(triangles[*t + k])))
                    mark = 2;
            }
        }
        alteredVertices[i] = mark;
    }
    DeformedNormals.resize(deformedVertices.size());
    const std::vector<Vec3>& restNormals = meshCache->Normals;
    for (std::uint32_t i : normals_.Changed()) {
        // A mesh without normals of its own has none to keep, so the computed ones serve there.
        bool keepRest = alteredVertices[i] == 0 && i < restNormals.size();
        DeformedNormals[i] = keepRest ? restNormals[i] : normals_.Normals()[i];
    }
    deformedMesh->SetNormals(DeformedNormals);
}

// Average displacement from rest, weighted per axis by the mesh's SizeFactor. It reads the mesh,
// not deformedVertices, so dents still waiting for the end of the frame are not counted. The
// result is kept until the next application; -1 can stand for "not computed" because a length is
// never negative.
float DeformableMesh::StructuralDamage() {
    if (structuralDamage != -1)
        return structuralDamage;
    // A part without its own copy was never dented: it is at rest.
    if (!deformedMesh || !meshCache)
        return 0;
    const std::vector<Vec3>& now = deformedMesh->Vertices();
    const std::vector<Vec3>& rest = meshCache->Vertices;
    std::size_t count = std::min(now.size(), rest.size());
    Vec3 sum;
    for (std::size_t i = 0; i < count; ++i) {
        // Absolute values keep opposite movements from cancelling out: offsets of +0.2 and -0.2 on
        // two vertices average 0.2, not 0.
        sum += {std::fabs(now[i].x - rest[i].x), std::fabs(now[i].y - rest[i].y),
                std::fabs(now[i].z - rest[i].z)};
    }
    Vec3 a = count > 0 ? sum / static_cast<float>(count) : Vec3::Zero();
    structuralDamage = Scale(a, meshCache->SizeFactor).Length();
    return structuralDamage;
}

// Plain mean over the enabled parts that have a mesh filter, this one included, so a small pane
// weighs as much as the hull: 0.2, 0 and 0.1 give 0.1.
float DeformableMesh::AverageStructuralDamage() {
    float total = 0;
    int count = 0;
    for (DeformableMesh* part : Object().GetComponentsInChildren<DeformableMesh>()) {
        part->BindMesh();
        if (!part->IsActiveAndEnabled() || !part->MeshFilter)
            continue;
        total += part->StructuralDamage();
        ++count;
    }
    return count > 0 ? total / static_cast<float>(count) : 0;
}

void DeformableMesh::Repair(float percentual, std::optional<Vec3> point,
                            std::optional<float> radius) {
    // Nothing to take back on a part that was never changed.
    if (!BindMesh() || !deformedMesh)
        return;
    Vec3 p;
    float rho2 = 0;
    if (point && radius) {
        p = MeshFilter->GetTransform().InverseTransformPoint(*point);
        rho2 = *radius * *radius;
    }
    if (ColorDeformationDistance > 0)
        EnsureDeformedColors();
    const float t = Clamp01(percentual);
    const bool full = t >= 1;
    const std::vector<Vec3>& rest = meshCache->Vertices;
    bool changed = false;
    for (std::uint32_t i = 0; i < deformedVertices.size(); ++i) {
        Vec3 q = deformedVertices[i];
        Vec3 o = rest[i];
        // A full repair lands exactly on rest, also for the crumbs that earlier partial repairs
        // left closer than the rest tolerance, where q + (o - q) might miss by rounding.
        bool atRest = full ? q == o : (q - o).SquaredLength() < RestEpsilon;
        if (atRest)
            continue;
        if (rho2 > 0 && (q - p).SquaredLength() >= rho2)
            continue;
        q = full ? o : q + (o - q) * t;
        deformedVertices[i] = q;
        if (!grid_.Empty())
            grid_.Move(i, q);
        normals_.MarkMoved(i);
        if (ColorDeformationDistance > 0)
            deformedColors[i] = full ? BaseColor(i) : Lerp(deformedColors[i], BaseColor(i), t);
        changed = true;
    }
    if (changed)
        ImmediateApplyChanges();
}

void DeformableMesh::SetCurrentVertexColorsAsOriginal() {
    if (!BindMesh())
        return;
    MakeOwnCopy();
    const std::vector<Color>& present = deformedMesh->Colors();
    if (present.empty() || present.size() != deformedVertices.size())
        savedColors = std::vector<Color>(deformedVertices.size(), Color::White());
    else
        savedColors = present;
    deformedColors = *savedColors;
}

// The field named "MeshFilter" fills meshHolder, an object reference; BindMesh later takes the
// actual filter from that object.
void DeformableMesh::DescribeFields(platform::FieldList<DeformableMesh>& fields) {
    fields.Field("Hardness", &DeformableMesh::Hardness)
        .Field("MaxDeformationRadius", &DeformableMesh::MaxDeformationRadius)
        .Field("MaxVertexMov", &DeformableMesh::MaxVertexMov)
        .Field("RandomFactorDeformation", &DeformableMesh::RandomFactorDeformation)
        .Field("DeformationsScale", &DeformableMesh::DeformationsScale)
        .Field("DeformMeshCollider", &DeformableMesh::DeformMeshCollider)
        .Field("LimitDeformationToMeshBounds", &DeformableMesh::LimitDeformationToMeshBounds)
        .Field("RecalculateNormals", &DeformableMesh::RecalculateNormals)
        .Field("DeformedColor", &DeformableMesh::DeformedColor)
        .Field("ColorDeformationDistance", &DeformableMesh::ColorDeformationDistance)
        .Field("OverrideMaster", &DeformableMesh::OverrideMaster)
        .Field("MeshFilter", &DeformableMesh::meshHolder)
        .Field("fx", &DeformableMesh::fx)
        .Field("spatialIndex", &DeformableMesh::spatialIndex);
}

}  // namespace crumple::combat
