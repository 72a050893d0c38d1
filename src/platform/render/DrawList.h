#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Matrix4.h"
#include "platform/render/Mesh.h"

namespace crumple::platform {

class Camera;
class Scene;

/// Where a shadow lands: the ground below a projector.
struct GroundHit {
    Vec3 point;
    Vec3 normal = Vec3::Up();
    float distance = 0;  ///< below the projector (m)
};
/// Finds the ground straight below `origin` within `maxDistance` (m), ignoring the colliders on
/// `ignoredLayer`; the physics world answers it.
using GroundProbe =
    std::function<std::optional<GroundHit>(Vec3 origin, float maxDistance, int ignoredLayer)>;

/// What the camera sees and how the scene is lit, for one frame.
struct FrameView {
    int width = 1280, height = 720;  ///< pixels
    Matrix4 view, projection, viewProjection;
    Vec3 cameraPosition;
    Vec3 lightDirection{0, -1, 0};  ///< the way the light travels, unit
    Color lightColor = Color::White();
    Color ambient{0.4f, 0.4f, 0.4f, 1};
    bool skyGradient = true;
    Color skyTop, skyHorizon, background;
    Color fogColor;
    float fogStart = 1e6f, fogEnd = 2e6f;  ///< (m)
    /// The sun casts a shadow map this frame: world to the map's clip space, and the depth the
    /// map spans along the light (m).
    bool shadowMap = false;
    Matrix4 shadowViewProjection;
    float shadowDepthRange = 1;
};

/// One sub-mesh drawn with one material.
struct MeshDraw {
    MeshPtr mesh;
    std::uint32_t subMesh = 0;
    MaterialPtr material;  ///< never null
    Matrix4 model;
    float distance = 0;  ///< from the camera to the renderer's bounds (m)
};

/// A flat four-cornered piece drawn with blending: a sprite, a particle or a shadow blob.
struct QuadDraw {
    enum class Shape { Flat, SoftDisc };
    Vec3 corners[4];  ///< in order around the quad, world space
    Color color;
    Shape shape = Shape::Flat;
    /// Of a soft disc: the outer part of its radius over which it fades out (0 to 1; 1 fades
    /// from the centre, smaller values keep a denser middle).
    float softness = 0.8f;
    bool additive = false;
    bool onGround = false;  ///< pulled toward the camera in depth, so it never fights the floor
    float distance = 0;
};

/// Everything one camera draws in one frame: opaque sub-meshes grouped by material (fewer state
/// changes), then blended pieces from back to front.
struct DrawList {
    struct Blended {
        bool isQuad;
        std::int64_t key;     ///< distance in centimetres, then draw order: far first
        std::uint32_t index;  ///< into `transparentMeshes` or `quads`
    };

    FrameView frame;
    const Scene* scene = nullptr;  ///< whose frame it is, for the overlay drawn over it
    std::vector<MeshDraw> opaque;
    std::vector<MeshDraw> transparentMeshes;
    /// Opaque meshes in the sun's box that cast shadows, seen or not (shadow map only): a
    /// renderer's `castShadows` leaves it out.
    std::vector<MeshDraw> shadowCasters;
    std::vector<QuadDraw> quads;
    std::vector<Blended> blended;  ///< far to near

    /// The side of the sun's shadow map (texels).
    static constexpr int ShadowMapSize = 1024;

    /// Collects what `camera` sees of the scene, culled to its frustum. With `shadowMap` the
    /// sun's view for a shadow map comes with it and the blob shadows are left out.
    static DrawList Build(const Scene& scene, const Camera& camera, int width, int height,
                          const GroundProbe& ground = {}, bool shadowMap = false);
    /// A frame with no camera: the default sky and nothing else.
    static DrawList Empty(int width, int height);
};

}  // namespace crumple::platform
