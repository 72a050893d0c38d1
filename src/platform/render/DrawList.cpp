/*
 * Turns a scene and a camera into the sorted lists that one frame is drawn from. `Build` fills the
 * frame view first, because the culling frustum, the distances and the particles' facing are all
 * worked out from it. `Builder` then walks the scene's components, drops what lies outside the
 * frustum and appends the rest. Entries of `blended` refer to `transparentMeshes` and `quads` by
 * index, so those two vectors must keep their order; only `opaque` and `blended` are sorted at the
 * end.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ShadowProjector.h"
#include "platform/render/ShadowView.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace crumple::platform {

namespace {

// Without a camera, the projection, sky and fog come from a default `Camera`, while the view and
// position keep the defaults of `FrameView`: an identity view from the origin.
FrameView ViewOf(const Scene* scene, const Camera* camera, int width, int height) {
    FrameView f;
    f.width = width;
    f.height = height;
    Camera defaults;
    const Camera& c = camera ? *camera : defaults;
    if (camera) {
        f.view = c.ViewMatrix();
        f.cameraPosition = c.GetTransform().Position();
    }
    // A height of zero gives an aspect of 1 instead of a division by zero.
    f.projection = c.ProjectionMatrix(height > 0 ? static_cast<float>(width) / height : 1);
    f.viewProjection = f.projection * f.view;
    f.skyGradient = c.skyGradient;
    f.skyTop = c.skyTop;
    f.skyHorizon = c.skyHorizon;
    f.background = c.backgroundColor;
    f.fogColor = c.FogColor();
    f.fogStart = c.fogStart;
    // Equal or reversed fog distances still leave a positive range: 90 and 90 become 90 and 90.01.
    f.fogEnd = std::max(c.fogEnd, c.fogStart + 0.01f);
    if (const Light* light = scene ? Light::Find(*scene) : nullptr) {
        f.lightDirection = light->Direction();
        // The intensity is multiplied into the colour here, so components may exceed 1; the
        // ambient light is not scaled by it.
        f.lightColor = {light->color.r * light->intensity, light->color.g * light->intensity,
                        light->color.b * light->intensity, 1};
        f.ambient = light->ambient;
    }
    return f;
}

/// Hierarchy depth, so that a child sprite lies over its parent at the same distance.
int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent())
        ++depth;
    return depth;
}

// Packs distance and order into one number. The order spans 4096 values, so it cannot outweigh a
// centimetre: 2.50 m with order 3 gives -1,023,997, still ahead of 2.49 m with order -2048, which
// gives -1,021,952. The ground shadows' distance of 1e6 m reaches about -4.1e11, which is why the
// key has 64 bits.
std::int64_t SortKey(float distance, int order) {
    // Far first; at the same centimetre, lower orders first.
    return -static_cast<std::int64_t>(std::llround(distance * 100.0f)) * 4096 +
           std::clamp(order, -2048, 2047);
}

// Keeps references to the list and the frustum, so both must outlive it, and `list.frame` must be
// filled before the first Add call. `CastShadowsWithin` has to come before `AddMeshes`, or no
// shadow casters are collected.
class Builder {
public:
    Builder(DrawList& list, const Frustum& frustum) : list_(list), frustum_(frustum) {}

    /// Opaque meshes in the sun's box that cast shadows go to the shadow casters too, seen or not.
    void CastShadowsWithin(const Frustum& sun) { sun_ = &sun; }

    void AddMeshes(const Scene& scene) {
        for (MeshRenderer* r : scene.FindObjectsOfType<MeshRenderer>()) {
            if (!r->IsActiveAndEnabled())
                continue;
            auto* filter = r->Object().GetComponent<MeshFilter>();
            const MeshPtr& mesh = filter ? filter->DrawnMesh() : nullptr;
            // `Size` answers for released meshes too, so this check does not make their arrays
            // again.
            if (!mesh || mesh->Size(Mesh::Array::Triangles) == 0)
                continue;
            Bounds box = r->WorldBounds();
            bool seen = frustum_.Intersects(box);
            // A mesh outside the view can still throw its shadow into it, so this test does not
            // depend on `seen`.
            bool casts = sun_ && r->castShadows && sun_->Intersects(box);
            if (!seen && !casts)
                continue;
            const Transform& t = r->GetTransform();
            Matrix4 model = Matrix4::TRS(t.Position(), t.Rotation(), t.LossyScale());
            // One distance, to the centre of the bounds, serves all sub-meshes of the renderer.
            float distance = Distance(box.center, list_.frame.cameraPosition);
            const auto& materials = r->DrawnMaterials();
            for (std::uint32_t i = 0; i < mesh->SubMeshes().size(); ++i) {
                // Sub-meshes beyond the end of the material list take the last one: with two
                // materials, four sub-meshes use 0, 1, 1, 1.
                MaterialPtr material =
                    materials.empty() ? nullptr
                                      : materials[std::min<std::size_t>(i, materials.size() - 1)];
                if (!material)
                    material = Fallback();
                MeshDraw draw{mesh, i, material, model, distance};
                if (material->IsTransparent()) {
                    if (seen) {
                        // The index is the size before the push, so the entry must be added before
                        // its draw.
                        list_.blended.push_back(
                            {false, SortKey(distance, 0),
                             static_cast<std::uint32_t>(list_.transparentMeshes.size())});
                        list_.transparentMeshes.push_back(std::move(draw));
                    }
                    continue;
                }
                // The copy for the shadow casters comes first, because the move below empties the
                // draw's pointers.
                if (casts)
                    list_.shadowCasters.push_back(draw);
                if (seen)
                    list_.opaque.push_back(std::move(draw));
            }
        }
    }

    void AddSprites(const Scene& scene) {
        const Matrix4& v = list_.frame.view;
        // The view matrix inverts a pose without scale, so its rows are the camera's axes in world
        // space; the third is forward.
        Vec3 forward{v.At(2, 0), v.At(2, 1), v.At(2, 2)};
        for (SpriteRenderer* s : scene.FindObjectsOfType<SpriteRenderer>()) {
            if (!s->IsActiveAndEnabled() || !frustum_.Intersects(s->WorldBounds()))
                continue;
            const Transform& t = s->GetTransform();
            // Sorted by depth along the view: the pieces of a bar facing the camera (its frame,
            // its back and a fill shifted sideways) keep their order however far off centre.
            float distance =
                std::max(0.0f, Dot(t.Position() - list_.frame.cameraPosition, forward));
            // The sorting order outweighs the hierarchy depth as long as a sprite has fewer than
            // 64 ancestors: order 2 at depth 3 gives 131. Sorting orders from -32 to 31 stay
            // distinct after the clamp in `SortKey`.
            int order = s->sortingOrder * 64 + Depth(t);
            // The border is a larger quad one order below the fill, so only its rim shows: width 2
            // and border 0.1 give half widths of 1.1 and 1.
            if (s->border > 0) {
                float bw = s->width * 0.5f + s->border, bh = s->height * 0.5f + s->border;
                AddQuad(SpriteQuad(t, bw, bh, s->borderColor, distance), order - 1);
            }
            AddQuad(SpriteQuad(t, s->width * 0.5f, s->height * 0.5f, s->color, distance), order);
        }
    }

    void AddParticles(const Scene& scene) {
        const Matrix4& v = list_.frame.view;
        // Corners built from the camera's right and up axes keep every particle parallel to the
        // screen, whatever the rotation of its system.
        Vec3 right{v.At(0, 0), v.At(0, 1), v.At(0, 2)};
        Vec3 up{v.At(1, 0), v.At(1, 1), v.At(1, 2)};
        for (ParticleSystem* ps : scene.FindObjectsOfType<ParticleSystem>()) {
            if (!ps->IsActiveAndEnabled() || ps->Particles().empty() ||
                !frustum_.Intersects(ps->WorldBounds()))
                continue;
            for (const auto& p : ps->Particles()) {
                Vec3 centre = ps->WorldPosition(p);
                float half = ps->SizeAt(p) * 0.5f;
                QuadDraw q;
                q.corners[0] = centre - right * half - up * half;
                q.corners[1] = centre + right * half - up * half;
                q.corners[2] = centre + right * half + up * half;
                q.corners[3] = centre - right * half + up * half;
                q.color = ps->ColorAt(p);
                q.shape = QuadDraw::Shape::SoftDisc;
                q.softness = ps->edgeSoftness;
                q.additive = ps->additive;
                q.distance = Distance(centre, list_.frame.cameraPosition);
                AddQuad(q, 0);
            }
        }
    }

    void AddShadows(const Scene& scene, const GroundProbe& ground) {
        if (!ground)
            return;
        for (ShadowProjector* sp : scene.FindObjectsOfType<ShadowProjector>()) {
            if (!sp->IsActiveAndEnabled() || sp->opacity <= 0 || sp->size <= 0)
                continue;
            const Transform& t = sp->GetTransform();
            // The probe leaves out the projector's own layer, so colliders on it cannot catch the
            // shadow.
            auto hit = ground(t.Position(), sp->farClip, sp->Object().Layer());
            if (!hit)
                continue;
            // The blob fades over the last half of the reach instead of popping out.
            float fade = std::clamp(2.0f * (1.0f - hit->distance / sp->farClip), 0.0f, 1.0f);
            Vec3 n = hit->normal.Normalized();
            // The forward axis is flattened onto the ground plane, so the blob turns with its
            // object and follows the slope. A projector that points along the normal leaves almost
            // nothing to normalise, so a direction derived from world right takes over.
            Vec3 f = t.Forward() - n * Dot(t.Forward(), n);
            f = f.SquaredLength() > 1e-6f ? f.Normalized() : Cross(Vec3::Right(), n).Normalized();
            Vec3 r = Cross(n, f);
            float half = sp->size * 0.5f;
            // Lifted 2 cm along the normal, so that the blob does not lie in the same plane as the
            // ground.
            Vec3 c = hit->point + n * 0.02f;
            QuadDraw q;
            q.corners[0] = c - r * half - f * half;
            q.corners[1] = c + r * half - f * half;
            q.corners[2] = c + r * half + f * half;
            q.corners[3] = c - r * half + f * half;
            q.color = {0, 0, 0, sp->opacity * fade};
            q.shape = QuadDraw::Shape::SoftDisc;
            q.onGround = true;
            // The test uses the landing point, since the projector itself may be out of view while
            // its shadow is visible.
            if (!frustum_.Intersects({c, {half, half, half}}))
                continue;
            // Ground shadows go under every other blended piece.
            q.distance = 1e6f;
            AddQuad(q, 0);
        }
    }

private:
    static QuadDraw SpriteQuad(const Transform& t, float hw, float hh, Color color,
                               float distance) {
        QuadDraw q;
        q.corners[0] = t.TransformPoint({-hw, -hh, 0});
        q.corners[1] = t.TransformPoint({hw, -hh, 0});
        q.corners[2] = t.TransformPoint({hw, hh, 0});
        q.corners[3] = t.TransformPoint({-hw, hh, 0});
        q.color = color;
        q.distance = distance;
        return q;
    }

    // The entry takes the size of `quads` as its index, so it is added before the quad.
    void AddQuad(const QuadDraw& q, int order) {
        list_.blended.push_back(
            {true, SortKey(q.distance, order), static_cast<std::uint32_t>(list_.quads.size())});
        list_.quads.push_back(q);
    }

    // One default material, opaque and white, is made on first need and shared by all sub-meshes
    // without their own. The draws hold shared pointers to it, so it outlives the builder.
    const MaterialPtr& Fallback() {
        if (!fallback_)
            fallback_ = std::make_shared<Material>();
        return fallback_;
    }

    DrawList& list_;
    const Frustum& frustum_;
    // Null means that no shadow casters are collected.
    const Frustum* sun_ = nullptr;
    MaterialPtr fallback_;
};

}  // namespace

DrawList DrawList::Build(const Scene& scene, const Camera& camera, int width, int height,
                         const GroundProbe& ground, bool shadowMap) {
    DrawList list;
    list.frame = ViewOf(&scene, &camera, width, height);
    Frustum frustum(list.frame.viewProjection);
    Builder builder(list, frustum);
    // A shadow map also needs an enabled light; without one, the blob shadows are used even when a
    // map was asked for.
    bool sunCasts = shadowMap && Light::Find(scene);
    // Declared outside the block below because the builder keeps a pointer to it until `AddMeshes`
    // has run.
    std::optional<Frustum> sunBox;
    if (sunCasts) {
        ShadowView sun = ShadowView::Fit(list.frame, ShadowMapSize);
        list.frame.shadowMap = true;
        list.frame.shadowViewProjection = sun.viewProjection;
        list.frame.shadowDepthRange = sun.depthRange;
        sunBox.emplace(sun.viewProjection);
        builder.CastShadowsWithin(*sunBox);
    }
    builder.AddMeshes(scene);
    if (!sunCasts)
        builder.AddShadows(scene, ground);
    builder.AddSprites(scene);
    builder.AddParticles(scene);
    // Near to far: what is hidden behind a nearer mesh fails the depth test before it is shaded.
    std::sort(list.opaque.begin(), list.opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
        if (a.distance != b.distance)
            return a.distance < b.distance;
        // The sub-meshes of one mesh in their own order, and other pieces by name, never by
        // address: where two meet at one depth, the same one wins every frame and every run.
        if (a.mesh == b.mesh)
            return a.subMesh < b.subMesh;
        // Reading the names needs no null check, as `AddMeshes` puts in a fallback for a missing
        // material and skips missing meshes.
        if (a.material->name != b.material->name)
            return a.material->name < b.material->name;
        if (a.mesh->name != b.mesh->name)
            return a.mesh->name < b.mesh->name;
        return a.subMesh < b.subMesh;
    });
    // Stable, so entries with equal keys keep the order they were added in: transparent meshes,
    // ground shadows, sprites, particles.
    std::stable_sort(list.blended.begin(), list.blended.end(),
                     [](const Blended& a, const Blended& b) { return a.key < b.key; });
    return list;
}

DrawList DrawList::Empty(int width, int height) {
    DrawList list;
    // With no scene there is no light to look up, so the light values of `FrameView` stay at their
    // defaults.
    list.frame = ViewOf(nullptr, nullptr, width, height);
    return list;
}

}  // namespace crumple::platform
