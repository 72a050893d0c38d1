#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "combat/DentNormals.h"
#include "combat/VertexGrid.h"
#include "pickups/UpgradeTargets.h"
#include "platform/core/Color.h"
#include "platform/core/Event.h"
#include "platform/core/Vec3.h"
#include "platform/render/Mesh.h"
#include "platform/render/model/ModelRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"

namespace crumple::platform {
class Collider;
class MeshCollider;
class MeshFilter;
class Rigidbody;
class SceneObject;
}  // namespace crumple::platform

namespace crumple::combat {

class DeformableMesh;
class MeshCache;

/// How normals are refreshed after a part's mesh has changed.
enum class RecalculateNormalsStrategy {
    DontRecalculate = 0,
    Recalculate = 1,
    RecalculateOnlyForDeformed = 2,  ///< moved vertices and their neighbours; others keep rest
};

/// Which part owns which collider of a body.
struct ColliderXDeformable {
    platform::Ref<platform::Collider> Collider;
    platform::Ref<DeformableMesh> Deformable;
};

/// The collision that produced a dent, kept past the contact report that carried it.
struct ContactRecord {
    platform::Ref<platform::SceneObject> otherBody;  ///< the other rigid body's object, or root
    platform::Vec3 relativeVelocity;                 ///< other minus this (m/s)
};

/// One deformable part of a car (the hull, a glass pane): contacts dent its own copy of the
/// mesh where they land, by the closing speed over its hardness. Dents of one frame reach the
/// visible mesh once, at the end of that frame. The rest data live in the shared MeshCache.
class DeformableMesh : public pickups::RepairablePart {
public:
    static constexpr float DamageRate = 0.13f;  ///< player's hull damage that earns the bonus

    // Settings, from the car template.
    float Hardness = 1;                 ///< divides the push; raised to 0.01 when lower
    float MaxDeformationRadius = 0;     ///< bound of the dent radius (local units); 0: none
    float MaxVertexMov = 0;             ///< bound of a vertex's distance from rest; 0: none
    float RandomFactorDeformation = 0;  ///< 0 to 1: share of each push scaled by a random draw
    platform::Vec3 DeformationsScale = platform::Vec3::One();  ///< per world axis
    bool DeformMeshCollider = false;  ///< the mesh collider on this object follows the dents
    bool LimitDeformationToMeshBounds = true;
    RecalculateNormalsStrategy RecalculateNormals = RecalculateNormalsStrategy::Recalculate;
    platform::Color DeformedColor{0, 0, 0, 1};  ///< tint of dented vertices
    float ColorDeformationDistance = 0;         ///< push length of a full tint; 0 or less: no tint
    bool OverrideMaster = false;                ///< keep these settings below a master part
    /// The mesh holder being dented; found through `meshHolder`, else the one on this object.
    platform::Ref<platform::MeshFilter> MeshFilter;
    /// Where data files name the holder: an object path, possibly into a model's nodes.
    platform::ModelNodeRef meshHolder;
    platform::TemplateRef fx;  ///< hit effect cloned at a dent
    bool isPlayer = false;     ///< set on the player's hull by the arena spawner
    /// Finds a dent's vertices through a grid over their positions; the full loop over every
    /// vertex gives the same result, bit for bit, and stays as the reference for that.
    bool spatialIndex = true;

    // Run-time state.
    std::optional<ContactRecord> LastContact;
    std::vector<ColliderXDeformable> ColliderXDeformablesCache;
    platform::Ref<platform::MeshFilter> deformedMeshFilter;
    MeshCache* meshCache = nullptr;
    platform::MeshPtr deformedMesh;  ///< own copy, made at the first change; null before
    /// The dent state follows the own copy: empty until it is made.
    std::vector<platform::Vec3> deformedVertices;
    std::vector<platform::Color> deformedColors;
    std::optional<std::vector<platform::Color>> savedColors;
    std::vector<std::int32_t> alteredVertices;
    platform::Ref<platform::MeshCollider> meshCollider;
    float structuralDamage = 0;
    bool applyingChanges = false;
    std::vector<platform::Vec3> DeformedNormals;
    /// Coins this part's dents put into the hit-reward ticker, as far as its cap took them.
    int coinsPaid = 0;

    /// (part, dent point and push, both in the holder's local space) after each dent.
    platform::Event<void(DeformableMesh&, platform::Vec3, platform::Vec3)> OnDeformForce;
    /// At the end of every application of changes to the mesh (dents and repairs).
    platform::Event<void(DeformableMesh&)> OnDeform;
    /// Once per moved vertex while tinting is on; may change the colour, false: no tint.
    platform::Event<bool(DeformableMesh&, platform::Color&)> OnGetDeformationColor;

    /// Dents the mesh at a world point by a world push vector.
    void Deform(platform::Vec3 point, platform::Vec3 force);
    /// Moves dented vertices back toward rest by `percentual` (0 to 1); only within `radius`
    /// (local units) of the world `point` when both are given. Applied at once.
    void Repair(float percentual, std::optional<platform::Vec3> point = std::nullopt,
                std::optional<float> radius = std::nullopt);
    void RepairAll(float fraction) override { Repair(fraction); }
    /// Mean displacement from rest of the mesh as last applied, scaled to the mesh's shape.
    float StructuralDamage();
    /// Mean StructuralDamage of the active parts with a mesh holder on this object and below.
    float AverageStructuralDamage();
    /// Takes the mesh's present vertex colours as the ones tint and repair return to.
    void SetCurrentVertexColorsAsOriginal();
    /// The nearest ancestor part that has a rigid body; none when this object has one itself.
    DeformableMesh* FindMaster() const;

    /// Makes the part's own copy of its bound mesh and the dent state that follows it, once:
    /// dents, repairs and new colours call it first; until then the part draws the shared mesh.
    void MakeOwnCopy();
    /// Writes the dents into the mesh now, refreshes collider and normals, raises OnDeform.
    void ImmediateApplyChanges();

    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;
    /// A part dents from its own object's contact reports, whatever else that object carries.
    bool ListensForContacts() const override { return true; }
    void OnCollisionBegin(const platform::Collision& collision) override;
    void OnCollisionStay(const platform::Collision& collision) override;

    static void DescribeFields(platform::FieldList<DeformableMesh>& fields);

private:
    bool BindMesh();
    void DropMesh();
    void ProcessCollision(const platform::Collision& collision);
    void ContactStep(platform::Vec3 point, platform::Vec3 velocity, platform::Vec3 normal,
                     const platform::Collision& collision);
    /// Pushes the vertices near `p` by `f`; answers whether any moved.
    bool DentVertices(platform::Vec3 p, platform::Vec3 f, float r, platform::Vec3 s);
    /// The colours tint and repair return to, one per vertex; null means white.
    const platform::Color* BaseColors() const;
    platform::Color BaseColor(std::size_t i) const;
    void EnsureDeformedColors();
    void ApplyChangesToMesh();
    platform::Routine DeferredApplyChanges();
    void RefreshCollider();
    void RecalculateMeshNormals();

    VertexGrid grid_;
    std::vector<std::uint32_t> nearby_;
    DentNormals normals_;
    bool colliderFollowsDents_ = false;  ///< the mesh collider holds the dented vertices
};

}  // namespace crumple::combat
