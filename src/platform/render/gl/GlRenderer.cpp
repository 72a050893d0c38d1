/*
 * Draws a DrawList with OpenGL: the shadow map first, then the opaque meshes, the sky, the blended
 * pieces in list order and last the overlay. DrawShadowMap settles whether a map exists, and from
 * that Draw picks the lighting for the whole frame. DrawMesh asks UseLit for the program that fits
 * this lighting and the material's texture; lit programs are linked on first use. Frame-wide
 * uniforms reach each lit program once a frame, tracked by `frame_`, while `boundProgram_` spares
 * repeated binds. The GL context has to be current throughout.
 */
#include "platform/render/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/render/DrawList.h"
#include "platform/render/SoftwareRenderer.h"

namespace crumple::platform::gl {

namespace {

void SetColor3(int location, Color c) {
    glUniform3f(location, c.r, c.g, c.b);
}

}  // namespace

GlRenderer::GlRenderer(GlslDialect dialect, int width, int height)
    : dialect_(dialect), width_(width), height_(height) {
    const auto* name = glGetString(GL_RENDERER);
    software_ = name && IsSoftwareRenderer(reinterpret_cast<const char*>(name));
    quad_ = LinkProgram(dialect, QuadVertex, QuadFragment, "quad");
    sky_ = LinkProgram(dialect, SkyVertex, SkyFragment, "sky");
    quadViewProjection_ = glGetUniformLocation(quad_, "uViewProjection");
    quadCamera_ = glGetUniformLocation(quad_, "uCameraPosition");
    quadFogColor_ = glGetUniformLocation(quad_, "uFogColor");
    quadFog_ = glGetUniformLocation(quad_, "uFog");

    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadBuffer_);
    // The vertex array remembers the attribute layout and the buffer behind it, so DrawQuads only
    // has to bind it again and refill that same buffer.
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    auto stride = static_cast<GLsizei>(sizeof(QuadCorner));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadCorner, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadCorner, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadCorner, uvShape)));
    // Stays without attributes: the sky draws three bare vertices, but a core profile still wants
    // a vertex array bound for any draw.
    glGenVertexArrays(1, &skyVao_);
    glBindVertexArray(0);
}

GlRenderer::~GlRenderer() {
    overlay_.reset();
    shadowMap_.reset();
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteBuffers(1, &quadBuffer_);
    // GL ignores the name 0 when deleting, so samplers and lit programs that were never needed
    // take no check here.
    glDeleteSamplers(2, lowSamplers_);
    for (const auto& byTexture : lit_) {
        for (const LitProgram& lit : byTexture)
            glDeleteProgram(lit.program);
    }
    glDeleteProgram(quad_);
    glDeleteProgram(sky_);
}

// Only notes the size; the viewport follows at the next Draw.
void GlRenderer::Resize(int width, int height) {
    width_ = width;
    height_ = height;
}

void GlRenderer::Draw(const DrawList& list) {
    meshes_.BeginFrame();
    // Before any upload, so that a mesh's first upload already knows whether it needs UVs.
    for (const auto* draws : {&list.opaque, &list.transparentMeshes, &list.shadowCasters}) {
        for (const MeshDraw& draw : *draws) {
            if (draw.material->texture)
                meshes_.WantUvs(draw.mesh);
        }
    }
    // A new number makes the frame-wide uniforms of every lit program stale, so UseLit sends them
    // again on first use.
    ++frame_;
    // Forgets last frame's program, because code that does not go through UseProgram may have
    // bound another one since.
    boundProgram_ = 0;
    DrawShadowMap(list);
    // Has to come after DrawShadowMap, which creates or drops `shadowMap_`. Shadows switched off
    // give the cheaper per-vertex lighting; shadows wanted in a frame that has no map give
    // per-pixel lighting without them.
    lighting_ = !shadowsWanted_                      ? Lighting::PerVertex
                : list.frame.shadowMap && shadowMap_ ? Lighting::Shadowed
                                                     : Lighting::PerPixel;
    // The map stays on unit 1 for the whole frame, the unit UseLit gives to `uShadowMap`. Unit 0
    // is left active for the materials' textures.
    if (lighting_ == Lighting::Shadowed) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowMap_->Texture());
        glActiveTexture(GL_TEXTURE0);
    }
    // Set only after the shadow pass, which draws into a target of another size.
    glViewport(0, 0, width_, height_);
    // glClear leaves the depth buffer alone while depth writes are off, so they are turned on
    // first.
    glDepthMask(GL_TRUE);
    const Color& clear = list.frame.skyGradient ? list.frame.skyHorizon : list.frame.background;
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glEnable(GL_DEPTH_TEST);
    // Less-or-equal rather than less: the sky's depth equals the cleared value, and a strict test
    // would reject it.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    SetBlend(false, false);
    for (const MeshDraw& draw : list.opaque)
        DrawMesh(list, draw);

    // Blended pieces: far to near, no depth writes, both faces (glass panes are thin).
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // The sky after the opaque scene: it lies on the far plane, so only the pixels nothing
    // covers pay for its gradient.
    if (list.frame.skyGradient)
        DrawSky(list);
    std::size_t i = 0;
    // Neighbouring quads go out as one run with a single buffer upload, and a mesh ends the run.
    // For mesh, quad, quad, mesh this gives DrawMesh, DrawQuads(list, 1, 2), DrawMesh, which keeps
    // the list's order.
    while (i < list.blended.size()) {
        const auto& item = list.blended[i];
        if (!item.isQuad) {
            const MeshDraw& draw = list.transparentMeshes[item.index];
            SetBlend(true, draw.material->blend == Material::Blend::Additive);
            DrawMesh(list, draw);
            ++i;
            continue;
        }
        std::size_t run = i;
        while (run < list.blended.size() && list.blended[run].isQuad)
            ++run;
        DrawQuads(list, i, run - i);
        i = run;
    }
    glDepthMask(GL_TRUE);
    SetBlend(false, false);
    glBindVertexArray(0);
    // The overlay's textures keep their own filtering.
    glBindSampler(0, 0);
    meshes_.EndFrame();
    if (overlay_ && list.scene)
        overlay_->DrawOver(*list.scene, width_, height_);
}

// Switching shadows off frees the map. A frame that merely has none keeps it, so that the next one
// with shadows need not build it again.
void GlRenderer::DrawShadowMap(const DrawList& list) {
    if (!shadowsWanted_)
        shadowMap_.reset();
    if (!list.frame.shadowMap || !shadowsWanted_)
        return;
    if (!shadowMap_)
        shadowMap_ = std::make_unique<GlShadowMap>(dialect_, DrawList::ShadowMapSize);
    // Into whatever framebuffer the caller bound, once the map is drawn.
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    shadowMap_->Render(list.frame.shadowViewProjection, list.shadowCasters, meshes_);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
}

void GlRenderer::DrawSky(const DrawList& list) {
    const Matrix4& v = list.frame.view;
    const Matrix4& p = list.frame.projection;
    UseProgram(sky_);
    // The rows of the view matrix are the camera's axes in world space, from which the shader can
    // find each pixel's direction.
    glUniform3f(glGetUniformLocation(sky_, "uRight"), v.At(0, 0), v.At(0, 1), v.At(0, 2));
    glUniform3f(glGetUniformLocation(sky_, "uUp"), v.At(1, 0), v.At(1, 1), v.At(1, 2));
    glUniform3f(glGetUniformLocation(sky_, "uForward"), v.At(2, 0), v.At(2, 1), v.At(2, 2));
    // The projection's diagonal holds the inverse tangents of the half angles: 1.732 in the second
    // row gives 0.577, a half angle of 30 degrees.
    glUniform2f(glGetUniformLocation(sky_, "uTanHalfFov"), 1 / p.At(0, 0), 1 / p.At(1, 1));
    SetColor3(glGetUniformLocation(sky_, "uTop"), list.frame.skyTop);
    SetColor3(glGetUniformLocation(sky_, "uHorizon"), list.frame.skyHorizon);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlRenderer::UseProgram(unsigned program) {
    if (boundProgram_ != program) {
        glUseProgram(program);
        boundProgram_ = program;
    }
}

// A sampler object overrides the filtering set on the texture itself. This one reads a single
// mipmap level instead of mixing two, which costs fewer texel reads. There is one for clamping and
// one for repeating, each made when first asked for.
unsigned GlRenderer::LowSampler(bool repeat) {
    unsigned& sampler = lowSamplers_[repeat];
    if (!sampler) {
        glGenSamplers(1, &sampler);
        GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    return sampler;
}

// Binds the program for the frame's lighting, with or without a texture, and links it if this is
// its first use. The caller still has to set the uniforms that differ from mesh to mesh.
const GlRenderer::LitProgram& GlRenderer::UseLit(const DrawList& list, bool textured) {
    LitProgram& lit = lit_[static_cast<int>(lighting_)][textured];
    if (!lit.program) {
        bool perVertex = lighting_ == Lighting::PerVertex;
        // Only the fragment source takes the defines; the vertex shader depends on nothing but
        // whether lighting is per vertex.
        std::string defines = std::string(textured ? "#define TEXTURED\n" : "") +
                              (lighting_ == Lighting::Shadowed ? "#define SHADOWED\n" : "");
        std::string fragment = defines + (perVertex ? VertexLitFragment : LitFragment);
        // Indexed by the value of Lighting, so a change to that enum's order has to be made here
        // too.
        const char* names[] = {"lit", "shadowed lit", "vertex lit"};
        lit.program = LinkProgram(
            dialect_, perVertex ? VertexLitVertex : LitVertex, fragment.c_str(),
            std::string(textured ? "textured " : "") + names[static_cast<int>(lighting_)]);
        auto at = [&lit](const char* name) { return glGetUniformLocation(lit.program, name); };
        // Filled by position: the names must stay in the order of LitUniforms' fields. A uniform
        // that a variant lacks gets location -1, which glUniform calls ignore, so one list serves
        // all variants.
        lit.u = {at("uModel"),     at("uViewProjection"), at("uNormalMatrix"),
                 at("uBaseColor"), at("uUseVertexColor"), at("uUnlit"),
                 at("uTexture"),   at("uLightDirection"), at("uLightColor"),
                 at("uAmbient"),   at("uCameraPosition"), at("uFogColor"),
                 at("uFog"),       at("uUvOffset"),       at("uShadowMatrix"),
                 at("uShadowMap"), at("uShadowBias"),     at("uShadowTexel")};
    }
    UseProgram(lit.program);
    // Uniform values stay with their program, so a second mesh in the same frame can skip all that
    // follows.
    if (lit.frame == frame_)
        return lit;
    lit.frame = frame_;
    const FrameView& f = list.frame;
    const LitUniforms& u = lit.u;
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, f.viewProjection.m);
    glUniform3f(u.lightDirection, f.lightDirection.x, f.lightDirection.y, f.lightDirection.z);
    SetColor3(u.lightColor, f.lightColor);
    SetColor3(u.ambient, f.ambient);
    glUniform3f(u.cameraPosition, f.cameraPosition.x, f.cameraPosition.y, f.cameraPosition.z);
    SetColor3(u.fogColor, f.fogColor);
    glUniform2f(u.fog, f.fogStart, f.fogEnd);
    glUniform1i(u.texture, 0);
    if (lighting_ == Lighting::Shadowed) {
        glUniform1i(u.shadowMap, 1);
        glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, f.shadowViewProjection.m);
        // 8 cm along the light, in the map's depth units: enough for the back faces it holds.
        glUniform1f(u.shadowBias, 2 * 0.08f / f.shadowDepthRange);
        glUniform1f(u.shadowTexel, 1.0f / static_cast<float>(shadowMap_->Size()));
    }
    return lit;
}

void GlRenderer::DrawMesh(const DrawList& list, const MeshDraw& draw) {
    const Material& m = *draw.material;
    // Asked by size: a mesh whose arrays went after their upload is not read back for this.
    bool textured = m.texture && draw.mesh->Size(Mesh::Array::Uvs) > 0;
    // A texture on a mesh without UVs is left out, and the mesh draws in its plain colour.
    const LitUniforms& u = UseLit(list, textured).u;
    glUniformMatrix4fv(u.model, 1, GL_FALSE, draw.model.m);
    float normal[9];
    draw.model.NormalMatrix(normal);
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, normal);
    // Front faces wind clockwise as seen by the camera (our axes are left-handed); a mirroring
    // scale turns that around.
    const Matrix4& t = draw.model;
    // The sign of the upper 3 × 3 determinant shows mirroring: a scale of (-1, 1, 1) gives -1 and
    // flips the winding, while (-1, -1, 1) gives 1 and does not.
    float determinant = t.At(0, 0) * (t.At(1, 1) * t.At(2, 2) - t.At(1, 2) * t.At(2, 1)) -
                        t.At(0, 1) * (t.At(1, 0) * t.At(2, 2) - t.At(1, 2) * t.At(2, 0)) +
                        t.At(0, 2) * (t.At(1, 0) * t.At(2, 1) - t.At(1, 1) * t.At(2, 0));
    glFrontFace(determinant < 0 ? GL_CCW : GL_CW);
    Color c = m.GetColor();
    glUniform4f(u.baseColor, c.r, c.g, c.b, c.a);
    glUniform1i(u.useVertexColor,
                m.vertexColors && draw.mesh->Size(Mesh::Array::Colors) > 0 ? 1 : 0);
    glUniform1i(u.unlit, m.unlit ? 1 : 0);
    glUniform2f(u.uvOffset, m.textureOffset.x, m.textureOffset.y);
    if (textured) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, meshes_.Texture(m.texture));
        // Sampler 0 means none, which gives the texture its own trilinear filtering back after a
        // frame that used the low one.
        glBindSampler(0, lighting_ == Lighting::PerVertex ? LowSampler(m.texture->repeat) : 0);
    }
    meshes_.Draw(draw.mesh, draw.subMesh);
}

// Draws `count` quads of the blended list from `first` on; all of them must be quads. Their
// vertices go up together, six to a quad, and are then drawn in stretches that share the same
// state.
void GlRenderer::DrawQuads(const DrawList& list, std::size_t first, std::size_t count) {
    quadVertices_.clear();
    for (std::size_t k = 0; k < count; ++k) {
        const QuadDraw& q = list.quads[list.blended[first + k].index];
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // 0 is a flat quad; a soft disc carries how much of its radius fades.
        float shape =
            q.shape == QuadDraw::Shape::SoftDisc ? std::clamp(q.softness, 0.05f, 1.0f) : 0.0f;
        // Two triangles along the diagonal from corner 0 to corner 2. The lower limit of 0.05 on a
        // disc's softness keeps it from being taken for a flat quad.
        for (int corner : {0, 1, 2, 0, 2, 3}) {
            const Vec3& p = q.corners[corner];
            quadVertices_.push_back({{p.x, p.y, p.z},
                                     {q.color.r, q.color.g, q.color.b, q.color.a},
                                     {uv[corner][0], uv[corner][1], shape}});
        }
    }
    const FrameView& f = list.frame;
    UseProgram(quad_);
    glUniformMatrix4fv(quadViewProjection_, 1, GL_FALSE, f.viewProjection.m);
    glUniform3f(quadCamera_, f.cameraPosition.x, f.cameraPosition.y, f.cameraPosition.z);
    SetColor3(quadFogColor_, f.fogColor);
    glUniform2f(quadFog_, f.fogStart, f.fogEnd);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    // Replaces the buffer's whole storage, so draws already issued for an earlier run keep the
    // data they were given.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(quadVertices_.size() * sizeof(QuadCorner)),
                 quadVertices_.data(), GL_STREAM_DRAW);
    // Quads of one run may differ in blending and in ground offset: draw each stretch alike.
    std::size_t start = 0;
    // Merges only neighbours, since sorting by state would break the far-to-near order. Two plain
    // quads followed by an additive one become a draw of 12 vertices from 0 and one of 6 from 12.
    while (start < count) {
        const QuadDraw& head = list.quads[list.blended[first + start].index];
        std::size_t end = start + 1;
        while (end < count) {
            const QuadDraw& q = list.quads[list.blended[first + end].index];
            if (q.additive != head.additive || q.onGround != head.onGround)
                break;
            ++end;
        }
        SetBlend(true, head.additive);
        if (head.onGround) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            // A negative offset pulls the quad towards the camera in depth, so that it does not
            // flicker against the ground it lies on.
            glPolygonOffset(-2, -2);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start * 6),
                     static_cast<GLsizei>((end - start) * 6));
        glDisable(GL_POLYGON_OFFSET_FILL);
        start = end;
    }
}

void GlRenderer::SetBlend(bool blended, bool additive) {
    if (!blended) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // The frame's own alpha stays as cleared (opaque): a page composites the canvas by it and a
    // screenshot keeps it, so blended pieces must not thin it into see-through pale patches.
    glBlendFuncSeparate(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
}

}  // namespace crumple::platform::gl
