#pragma once

#include <vector>

#include "platform/render/gl/GlShaders.h"

namespace crumple::platform {
struct MeshDraw;
struct Matrix4;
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

    /// Draws the depth of the casters into the map. Leaves its own framebuffer bound and the
    /// viewport at the map's size: the caller binds its own again.
    void Render(const Matrix4& lightViewProjection, const std::vector<MeshDraw>& casters,
                GlMeshCache& meshes);
    /// The depth texture, set up for comparison (a `sampler2DShadow` reads it).
    unsigned Texture() const { return depth_; }
    int Size() const { return size_; }

private:
    void Draw(const MeshDraw& draw, GlMeshCache& meshes);

    int size_;
    unsigned program_ = 0, framebuffer_ = 0, depth_ = 0;
    int model_ = -1, viewProjection_ = -1;
};

}  // namespace crumple::platform::gl
