#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/RenderBackend.h"
#include "platform/render/gl/GlMeshCache.h"
#include "platform/render/gl/GlShaders.h"
#include "platform/render/gl/GlShadowMap.h"

namespace crumple::platform {
struct DrawList;
struct MeshDraw;
struct QuadDraw;
}  // namespace crumple::platform

namespace crumple::platform::gl {

/// Draws draw lists with OpenGL 3.3 core (or ES 3.0) into whatever framebuffer is bound: the sun's
/// shadow map first when the list asks for one (shadow maps are on until switched off), then lit
/// opaque meshes from near to far, the sky where they left the far plane, then blended meshes and
/// quads from far to near. With shadow maps off (the low graphics quality) meshes are lit at their
/// vertices, without highlights, and textures give their nearest mip level. Its context must be
/// current whenever it is made, used or destroyed.
class GlRenderer final : public RenderBackend {
public:
    GlRenderer(GlslDialect dialect, int width, int height);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void Resize(int width, int height);
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    bool Draws() const override { return true; }
    void Draw(const DrawList& list) override;
    std::size_t MeshBytesUploaded() const override { return meshes_.BytesThisFrame(); }
    void SetOverlay(std::unique_ptr<ScreenOverlay> overlay) override {
        overlay_ = std::move(overlay);
    }
    bool DrawsShadowMaps() const override { return shadowsWanted_; }
    /// The map itself is made on the first frame that needs it and kept until switched off.
    void SetShadowMaps(bool on) override { shadowsWanted_ = on; }
    bool DrawsInSoftware() const override { return software_; }

private:
    struct LitUniforms {
        int model, viewProjection, normalMatrix, baseColor, useVertexColor, unlit, texture,
            lightDirection, lightColor, ambient, cameraPosition, fogColor, fog, uvOffset,
            shadowMatrix, shadowMap, shadowBias, shadowTexel;
    };
    struct LitProgram {
        unsigned program = 0;
        LitUniforms u{};
        std::uint64_t frame = 0;  ///< the last frame whose uniforms it was given
    };
    /// How a frame lights its meshes. Each has its own programs rather than switches in one: a
    /// software GL runs both sides of a branch, so every pixel would pay for the dearest.
    enum class Lighting { PerPixel, Shadowed, PerVertex };
    struct QuadCorner {
        float position[3];
        float color[4];
        float uvShape[3];
    };

    void DrawShadowMap(const DrawList& list);
    void DrawSky(const DrawList& list);
    /// This frame's lit program, textured or not, linked on first use and bound, with the
    /// frame's uniforms.
    const LitProgram& UseLit(const DrawList& list, bool textured);
    void UseProgram(unsigned program);
    /// The low quality's texture reads: the nearest mip level rather than a blend of two, half
    /// the texel reads on a software GL.
    unsigned LowSampler(bool repeat);
    void DrawMesh(const DrawList& list, const MeshDraw& draw);
    void DrawQuads(const DrawList& list, std::size_t first, std::size_t count);
    void SetBlend(bool blended, bool additive);

    GlslDialect dialect_;
    int width_, height_;
    /// By lighting, then without and with a texture.
    LitProgram lit_[3][2];
    Lighting lighting_ = Lighting::PerPixel;
    std::uint64_t frame_ = 0;
    unsigned boundProgram_ = 0;
    unsigned quad_ = 0, sky_ = 0;
    int quadViewProjection_ = 0, quadCamera_ = 0, quadFogColor_ = 0, quadFog_ = 0;
    unsigned quadVao_ = 0, quadBuffer_ = 0, skyVao_ = 0;
    unsigned lowSamplers_[2] = {};  ///< clamped, repeating
    GlMeshCache meshes_;
    bool shadowsWanted_ = true;
    bool software_ = false;
    std::unique_ptr<GlShadowMap> shadowMap_;
    std::vector<QuadCorner> quadVertices_;
    std::unique_ptr<ScreenOverlay> overlay_;
};

}  // namespace crumple::platform::gl
