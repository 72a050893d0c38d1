/*
 * Draws the casters' depth as the light sees it into a texture that lit shaders compare against.
 * The constructor makes program, texture and framebuffer once; Render asks Holds whether the last
 * recorded light and casters still match, and if not records the new ones and redraws them all
 * through the mesh cache. A redraw also changes the bound program, the winding, and the depth and
 * blend state, so a caller that remembers any of these must set them anew.
 */
#include "platform/render/gl/GlShadowMap.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "platform/render/DrawList.h"
#include "platform/render/RenderError.h"
#include "platform/render/gl/GlMeshCache.h"

namespace crumple::platform::gl {

namespace {

// Position sits at location 0 as in the lit shaders, so the vertex arrays of the mesh cache fit
// this program too.
const char* const DepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

const char* const DepthFragment = R"(
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)";

}  // namespace

// Cleans up by hand when the framebuffer is incomplete, because a destructor does not run for an
// object whose constructor throws.
GlShadowMap::GlShadowMap(GlslDialect dialect, int size) : size_(size) {
    program_ = LinkProgram(dialect, DepthVertex, DepthFragment, "shadow map");
    model_ = glGetUniformLocation(program_, "uModel");
    viewProjection_ = glGetUniformLocation(program_, "uViewProjection");

    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Linear filtering of a compared depth map blends four comparisons: soft edges for one read.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A read now returns the outcome of "reference <= stored depth" instead of the depth: with 0.4
    // stored, a point at 0.6 gives 0 and lies in shadow. Reading through a shadow sampler without
    // this mode is undefined.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    // The caller may be drawing into a framebuffer other than 0, so the binding is remembered and
    // put back, even ahead of the throw below.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    // Depth alone: desktop GL 3.3 wants the colour outputs switched off for that.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &depth_);
        glDeleteProgram(program_);
        throw RenderError("the shadow map's framebuffer is incomplete (status " +
                          std::to_string(status) + ")");
    }
}

GlShadowMap::~GlShadowMap() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &depth_);
    glDeleteProgram(program_);
}

// Matrices are compared float by float with no tolerance, so the smallest move means a redraw.
// Casters are compared in order: the same ones listed differently count as changed.
bool GlShadowMap::Holds(const Matrix4& lightViewProjection,
                        const std::vector<MeshDraw>& casters) const {
    auto same = [](const Matrix4& a, const Matrix4& b) {
        return std::equal(std::begin(a.m), std::end(a.m), std::begin(b.m));
    };
    if (!drawn_ || !same(drawnLight_, lightViewProjection) ||
        drawnCasters_.size() != casters.size())
        return false;
    for (std::size_t i = 0; i < casters.size(); ++i) {
        const Drawn& was = drawnCasters_[i];
        const MeshDraw& is = casters[i];
        // A freed mesh locks to null, where a plain address might match a new mesh made in the
        // same place. Each caster must have a mesh, as its version is read here and in Render.
        if (was.mesh.lock() != is.mesh || was.version != is.mesh->Version() ||
            was.subMesh != is.subMesh || !same(was.model, is.model))
            return false;
    }
    return true;
}

void GlShadowMap::Render(const Matrix4& lightViewProjection, const std::vector<MeshDraw>& casters,
                         GlMeshCache& meshes) {
    if (Holds(lightViewProjection, casters))
        return;
    drawn_ = true;
    drawnLight_ = lightViewProjection;
    drawnCasters_.clear();
    for (const MeshDraw& draw : casters)
        drawnCasters_.push_back({draw.mesh, draw.mesh->Version(), draw.subMesh, draw.model});
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    // glClear leaves depth untouched while depth writes are masked, so the mask must be on first.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glUseProgram(program_);
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, lightViewProjection.m);
    for (const MeshDraw& draw : casters)
        Draw(draw, meshes);
    // Culling goes back to back faces, but the winding stays as the last caster set it.
    glCullFace(GL_BACK);
}

// Expects the shadow program to be bound, as Render leaves it. The determinant is that of the
// upper 3x3 part: a scale of (-1, 1, 1) gives -1 and so GL_CCW. Without the switch, a mirrored
// caster would be drawn from its front faces.
void GlShadowMap::Draw(const MeshDraw& draw, GlMeshCache& meshes) {
    const Matrix4& t = draw.model;
    glUniformMatrix4fv(model_, 1, GL_FALSE, t.m);
    // The same winding rule as the camera's pass: a mirroring scale turns it around.
    float determinant = t.At(0, 0) * (t.At(1, 1) * t.At(2, 2) - t.At(1, 2) * t.At(2, 1)) -
                        t.At(0, 1) * (t.At(1, 0) * t.At(2, 2) - t.At(1, 2) * t.At(2, 0)) +
                        t.At(0, 2) * (t.At(1, 0) * t.At(2, 1) - t.At(1, 1) * t.At(2, 0));
    glFrontFace(determinant < 0 ? GL_CCW : GL_CW);
    meshes.Draw(draw.mesh, draw.subMesh);
}

}  // namespace crumple::platform::gl
