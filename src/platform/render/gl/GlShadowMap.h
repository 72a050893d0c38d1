#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Matrix4.h"
#include "platform/render/Mesh.h"
#include "platform/render/gl/GlShaders.h"

namespace crumple::platform {
struct MeshDraw;
}  // namespace crumple::platform

namespace crumple::platform::gl {

class GlMeshCache;

/// The sun's depth map: what the light sees of the opaque meshes, drawn from their back faces so
/// that lit surfaces never shadow themselves and the flat ground (no back) casts nothing. Its
/// context must be current whenever it is made, used or destroyed.
class GlShadowMap {
public:
    GlShadowMap(GlslDialect dialect, int size);
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    /// Draws the depth of the casters into the map, unless the map already holds them as they
    /// are (same light, same casters where they were, no mesh changed: a paused game, an idle
    /// garage). May leave its own framebuffer bound and the viewport at the map's size: the
    /// caller binds its own again.
    void Render(const Matrix4& lightViewProjection, const std::vector<MeshDraw>& casters,
                GlMeshCache& meshes);
    /// The depth texture, set up for comparison (a `sampler2DShadow` reads it).
    unsigned Texture() const { return depth_; }
    int Size() const { return size_; }

private:
    /// One caster as last drawn; a mesh freed since matches nothing.
    struct Drawn {
        std::weak_ptr<const Mesh> mesh;
        std::uint64_t version;
        std::uint32_t subMesh;
        Matrix4 model;
    };

    void Draw(const MeshDraw& draw, GlMeshCache& meshes);
    bool Holds(const Matrix4& lightViewProjection, const std::vector<MeshDraw>& casters) const;

    int size_;
    unsigned program_ = 0, framebuffer_ = 0, depth_ = 0;
    int model_ = -1, viewProjection_ = -1;
    bool drawn_ = false;
    Matrix4 drawnLight_;
    std::vector<Drawn> drawnCasters_;
};

}  // namespace crumple::platform::gl
