/*
 * Turns ImGui's draw lists into GL draws and keeps the glyph atlas they sample. ReplaceFontTexture
 * makes the atlas and PatchFontTexture fills it, so the first must have run before the second.
 * Render streams each list through one shared vertex and index buffer and draws its commands in
 * order, each clipped by the scissor. The id in fontTexture_ ties the two halves together: a
 * command that names it is read as coverage, any other as RGBA.
 */
#include "platform/ui/imgui/ImGuiGlRenderer.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/render/gl/GlShaders.h"

namespace crumple::platform {

namespace {

// The three locations are the attribute indices Render enables and points into ImDrawVert, so a
// change here must be made there too. The source has no version line, as LinkProgram is told the
// dialect.
const char* const Vertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// The atlas holds coverage alone: white glyphs whose alpha is its one channel.
const char* const Fragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform bool uAlphaOnly;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    fragColor = vColor * (uAlphaOnly ? vec4(1.0, 1.0, 1.0, texel.r) : texel);
}
)";

// Needs a current GL context. "OpenGL ES 3.0" matches in its first nine characters and gives
// Es300; "3.3.0", or no string at all, gives Core330.
gl::GlslDialect ContextDialect() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // ES contexts, WebGL 2 among them, name themselves first thing in their version string.
    return version && std::strncmp(version, "OpenGL ES", 9) == 0 ? gl::GlslDialect::Es300
                                                                 : gl::GlslDialect::Core330;
}

GLuint TextureOf(ImTextureID id) {
    return static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(id));
}

/// The state the interface changes, put back when it has drawn.
class SavedState {
public:
    SavedState() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao_);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer_);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture_);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture_);
        glGetIntegerv(GL_VIEWPORT, viewport_);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blend_[0]);
        glGetIntegerv(GL_BLEND_DST_RGB, &blend_[1]);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blend_[2]);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blend_[3]);
        glGetIntegerv(GL_BLEND_EQUATION_RGB, &equation_[0]);
        glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &equation_[1]);
        for (std::size_t i = 0; i < std::size(Caps); ++i)
            enabled_[i] = glIsEnabled(Caps[i]);
    }
    ~SavedState() {
        glUseProgram(static_cast<GLuint>(program_));
        glBindVertexArray(static_cast<GLuint>(vao_));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(buffer_));
        // The constructor left unit 0 active after noting the caller's unit, and Render draws with
        // unit 0 too, so this reaches the unit the binding was read from. Restoring the active
        // unit first would bind the texture to the wrong one.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture_));
        glActiveTexture(static_cast<GLenum>(activeTexture_));
        glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
        glBlendFuncSeparate(static_cast<GLenum>(blend_[0]), static_cast<GLenum>(blend_[1]),
                            static_cast<GLenum>(blend_[2]), static_cast<GLenum>(blend_[3]));
        glBlendEquationSeparate(static_cast<GLenum>(equation_[0]),
                                static_cast<GLenum>(equation_[1]));
        for (std::size_t i = 0; i < std::size(Caps); ++i)
            (enabled_[i] ? glEnable : glDisable)(Caps[i]);
    }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    static constexpr GLenum Caps[] = {GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST, GL_STENCIL_TEST,
                                      GL_SCISSOR_TEST};
    GLint program_ = 0, vao_ = 0, buffer_ = 0, activeTexture_ = 0, texture_ = 0;
    GLint viewport_[4] = {};
    GLint blend_[4] = {}, equation_[2] = {};
    GLboolean enabled_[std::size(Caps)] = {};
};

}  // namespace

// Linking comes first because it can throw: nothing else has been made by then, and the destructor
// does not run for a half-built object.
ImGuiGlRenderer::ImGuiGlRenderer() {
    program_ = gl::LinkProgram(ContextDialect(), Vertex, Fragment, "interface");
    projection_ = glGetUniformLocation(program_, "uProjection");
    texture_ = glGetUniformLocation(program_, "uTexture");
    alphaOnly_ = glGetUniformLocation(program_, "uAlphaOnly");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertices_);
    glGenBuffers(1, &indices_);

    // These settings belong to the current ImGui context and must be made before its next
    // NewFrame, which reads the flag when it sets up the draw lists.
    ImGuiIO& io = ImGui::GetIO();
    io.BackendRendererName = "crumple_gl";
    // Draw calls may start anywhere in a list's vertices, so a long list needs no 32-bit indices.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
}

// The old atlas is deleted before the new one is made, so that both need not be held at once. Its
// id is void from then on, and ImGui must be given the returned one.
void* ImGuiGlRenderer::ReplaceFontTexture(int width, int height) {
    if (fontTexture_)
        glDeleteTextures(1, &fontTexture_);
    fontTexture_ = UploadTexture(width, height, true, nullptr);
    // A texture made without pixels holds whatever GL likes (WebGL alone clears it): cleared a
    // band of rows at a time, from a band of zeros far smaller than the atlas.
    constexpr int BandBytes = 64 * 1024;
    // At a width of 1024 a band is 64 rows, so a height of 100 is cleared as 64 rows and then 36.
    // Wider than 65536, a band is still one row; the inner max keeps a zero width from dividing by
    // zero.
    int bandRows = std::max(1, BandBytes / std::max(width, 1));
    std::vector<unsigned char> zeros(static_cast<std::size_t>(width) * bandRows, 0);
    for (int y = 0; y < height; y += bandRows)
        PatchFontTexture(0, y, width, std::min(bandRows, height - y), zeros.data());
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(fontTexture_));
}

void ImGuiGlRenderer::PatchFontTexture(int x, int y, int width, int height,
                                       const unsigned char* coverage) {
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // One-byte texels make rows of any length: GL's default alignment of 4 would take a 5-byte row
    // to be 8 bytes long and shear the glyphs.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RED, GL_UNSIGNED_BYTE, coverage);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

unsigned ImGuiGlRenderer::UploadTexture(int width, int height, bool coverageOnly,
                                        const void* pixels) {
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Only one mip level is uploaded, and GL's default minifying filter expects a full chain,
    // without which the texture samples as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (coverageOnly)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return id;
}

ImGuiGlRenderer::~ImGuiGlRenderer() {
    glDeleteTextures(1, &fontTexture_);
    glDeleteBuffers(1, &indices_);
    glDeleteBuffers(1, &vertices_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

void ImGuiGlRenderer::Render(const ImDrawData& data, int width, int height) {
    if (width <= 0 || height <= 0 || data.CmdListsCount == 0)
        return;
    SavedState saved;
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Colour blends as usual, while alpha adds up as coverage: 0.5 drawn over 1 gives 0.5 + 1 ×
    // 0.5 = 1, where GL_SRC_ALPHA in third place would give 0.75 and leave an opaque framebuffer
    // partly see-through.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);

    // ImGui's screen: y down from the top left, in pixels.
    float l = data.DisplayPos.x, r = l + data.DisplaySize.x;
    float t = data.DisplayPos.y, b = t + data.DisplaySize.y;
    // Written column by column, as GL reads it. On an 800 × 600 screen at the origin, x from 0 to
    // 800 lands on -1 to 1, and y from 0 to 600 on 1 to -1, since GL's y points up.
    const float projection[16] = {2 / (r - l), 0, 0, 0,  0, 2 / (t - b),       0,
                                  0,           0, 0, -1, 0, (r + l) / (l - r), (t + b) / (b - t),
                                  0,           1};
    glUseProgram(program_);
    glUniformMatrix4fv(projection_, 1, GL_FALSE, projection);
    glUniform1i(texture_, 0);
    glActiveTexture(GL_TEXTURE0);
    // The index buffer binding and the enabled attributes are stored in the bound vertex array, so
    // vao_ is bound before they are set. That is also why SavedState has no need to note them.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    for (int a = 0; a < 3; ++a)
        glEnableVertexAttribArray(static_cast<GLuint>(a));

    const ImVec2 scale = data.FramebufferScale;
    constexpr GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.VtxBuffer.Size * sizeof(ImDrawVert)),
                     list.VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.IdxBuffer.Size * sizeof(ImDrawIdx)),
                     list.IdxBuffer.Data, GL_STREAM_DRAW);
        // A list's first offset is normally 0, which this start value differs from, so the first
        // command drawn from each list sets the attributes.
        unsigned boundOffset = ~0u;
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback)
                continue;  // the interface adds none
            float x0 = (cmd.ClipRect.x - l) * scale.x, y0 = (cmd.ClipRect.y - t) * scale.y;
            float x1 = (cmd.ClipRect.z - l) * scale.x, y1 = (cmd.ClipRect.w - t) * scale.y;
            if (x1 <= x0 || y1 <= y0)
                continue;
            // GL counts scissor rows from the bottom: in a framebuffer 600 high, a clip from y 100
            // to 150 starts at row 450 and is 50 high.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(height - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            if (cmd.VtxOffset != boundOffset) {
                // ES 3.0 has no base-vertex draws: the attributes start at the offset instead.
                std::size_t base = cmd.VtxOffset * sizeof(ImDrawVert);
                // These "pointers" are byte offsets into the bound vertex buffer. With ImGui's
                // default 20-byte vertex, a VtxOffset of 1000 gives a base of 20000.
                auto at = [base](std::size_t field) {
                    return reinterpret_cast<const void*>(base + field);
                };
                constexpr auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
                glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                                      at(offsetof(ImDrawVert, pos)));
                glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                                      at(offsetof(ImDrawVert, uv)));
                glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                      at(offsetof(ImDrawVert, col)));
                boundOffset = cmd.VtxOffset;
            }
            GLuint texture = TextureOf(cmd.GetTexID());
            glUniform1i(alphaOnly_, texture == fontTexture_ ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, texture);
            // IdxOffset counts indices but glDrawElements wants bytes: 300 with 16-bit indices is
            // byte 600.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType,
                           reinterpret_cast<const void*>(cmd.IdxOffset * sizeof(ImDrawIdx)));
        }
    }
    glBindVertexArray(0);
}

}  // namespace crumple::platform
