/*
 * Builds GL programs from GLSL text and holds that text for the lit meshes, the quads and the sky.
 * LinkProgram puts the dialect's header before each body, has Compile build the two stages and
 * links them; a failing stage or link becomes a RenderError carrying the driver's log. The bodies
 * bring no version line of their own, and the `#ifdef` switches take effect only when a define
 * stands ahead of the body. Attribute locations are fixed in the text, so vertex arrays must be
 * laid out to match. A GL context must be current for the calls.
 */
#include "platform/render/gl/GlShaders.h"

#include <epoxy/gl.h>

#include "platform/render/RenderError.h"

namespace crumple::platform::gl {

namespace {

// The version line has to come before any other code in a shader, so it cannot live in the bodies.
// ES gives fragment shaders no default precision for floats or for shadow samplers, and without
// those lines they would not compile there.
std::string Header(GlslDialect dialect) {
    return dialect == GlslDialect::Core330
               ? "#version 330 core\n"
               : "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                 "precision highp sampler2DShadow;\n";
}

// Returns a shader the caller has to delete. `name` serves only the error text, which also tells
// the vertex stage from the fragment stage.
GLuint Compile(GLenum stage, const std::string& source, const std::string& name) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // A longer log is cut to fit and still ends in a zero; clearing the array first makes a
        // missing log read as empty text.
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw RenderError("the " + name + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                          " shader does not compile: " + log);
    }
    return shader;
}

}  // namespace

// The program returned belongs to the caller, who frees it with glDeleteProgram.
unsigned LinkProgram(GlslDialect dialect, const char* vertexBody, const char* fragmentBody,
                     const std::string& name) {
    GLuint vs = Compile(GL_VERTEX_SHADER, Header(dialect) + vertexBody, name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, Header(dialect) + fragmentBody, name);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it: GL keeps it as long as the program holds it.
    // Doing so before the status check covers both the linked and the failed case.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw RenderError("the " + name + " shaders do not link: " + log);
    }
    return program;
}

// The world position goes on to the fragment stage, which needs it for fog, highlight and shadow
// lookup. The normal is left unnormalised, since blending across the triangle would change its
// length again; LitFragment normalises it for each pixel.
const char* const LitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec2 uUvOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    vUv = aUv + uUvOffset;
    gl_Position = uViewProjection * world;
}
)";

// uLightDirection points from the sun towards the scene, hence the minus signs. Points outside the
// shadow map count as lit. Fog is linear between uFog.x and uFog.y, which must differ: with 50 and
// 150, a point 100 away gets (100 - 50) / 100 = 0.5. The sky term runs from 0.6 for a normal
// facing down to 1.0 for one facing up.
const char* const LitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform vec4 uBaseColor;
uniform int uUseVertexColor;
uniform int uUnlit;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
#ifdef SHADOWED
uniform mat4 uShadowMatrix;
uniform sampler2DShadow uShadowMap;
uniform float uShadowBias;
uniform float uShadowTexel;
// 1 where the sun reaches this point, 0 in shadow, between at the soft edge.
float Sunlit(vec3 n) {
    // Pushed a little out along the normal, so a surface never shades itself.
    vec3 s = (uShadowMatrix * vec4(vWorld + n * 0.05, 1.0)).xyz * 0.5 + 0.5;
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    // Four filtered reads a texel apart: sixteen comparisons blended, no stairs along the edge.
    float d = s.z - uShadowBias, t = uShadowTexel;
    return 0.25 * (texture(uShadowMap, vec3(s.xy + vec2(-t, -t), d)) +
                   texture(uShadowMap, vec3(s.xy + vec2(t, -t), d)) +
                   texture(uShadowMap, vec3(s.xy + vec2(-t, t), d)) +
                   texture(uShadowMap, vec3(s.xy + vec2(t, t), d)));
}
#endif
void main() {
    vec4 color = uBaseColor;
    if (uUseVertexColor == 1) color *= vColor;
#ifdef TEXTURED
    color *= texture(uTexture, vUv);
#endif
    vec3 rgb = color.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        // Sky light comes more from above than from the ground.
        float hemisphere = 0.8 + 0.2 * n.y;
        vec3 toEye = normalize(uCameraPosition - vWorld);
        vec3 halfway = normalize(toEye - uLightDirection);
        // The 48th power by squaring: a software GL's pow is a logarithm and an exponential.
        float h = max(dot(n, halfway), 0.0);
        float h2 = h * h;
        float h4 = h2 * h2;
        float h8 = h4 * h4;
        float h16 = h8 * h8;
        float shine = h16 * h16 * h16 * 0.1 * step(0.0, diffuse);
#ifdef SHADOWED
        float sun = diffuse > 0.0 ? Sunlit(n) : 1.0;
#else
        float sun = 1.0;
#endif
        rgb = color.rgb * (uAmbient * hemisphere + uLightColor * diffuse * sun) +
              uLightColor * shine * sun;
    }
    float fog = clamp((length(vWorld - uCameraPosition) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    fragColor = vec4(mix(rgb, uFogColor, fog), color.a);
}
)";

// The uniform names are those of the per-pixel pair, though several are read in this stage
// instead. A vertex cannot know which side a pixel will see, so both are lit and the fragment
// stage picks one. Fog is blended between corners: with 0 at one end of an edge and 1 at the
// other, its middle gets 0.5 whatever its true distance.
const char* const VertexLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec2 uUvOffset;
uniform vec4 uBaseColor;
uniform int uUseVertexColor;
uniform int uUnlit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec2 uFog;
out vec4 vColor;
// The light on the front and on the back face: glass panes show both.
out vec3 vFront;
out vec3 vBack;
out float vFog;
out vec2 vUv;
vec3 Light(vec3 n) {
    // Sky light comes more from above than from the ground.
    return uAmbient * (0.8 + 0.2 * n.y) + uLightColor * max(dot(n, -uLightDirection), 0.0);
}
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    vColor = uUseVertexColor == 1 ? uBaseColor * aColor : uBaseColor;
    vFront = uUnlit == 1 ? vec3(1.0) : Light(n);
    vBack = uUnlit == 1 ? vec3(1.0) : Light(-n);
    vFog = clamp((length(world.xyz - uCameraPosition) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    vUv = aUv + uUvOffset;
    gl_Position = uViewProjection * world;
}
)";

// gl_FrontFacing follows the winding set with glFrontFace, so a mirrored model drawn with the
// wrong winding would show the light of its other side. Fog comes after the texture, so that fades
// too, while alpha is left alone.
const char* const VertexLitFragment = R"(
in vec4 vColor;
in vec3 vFront;
in vec3 vBack;
in float vFog;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 color = vColor;
#ifdef TEXTURED
    color *= texture(uTexture, vUv);
#endif
    vec3 rgb = color.rgb * (gl_FrontFacing ? vFront : vBack);
    fragColor = vec4(mix(rgb, uFogColor, vFog), color.a);
}
)";

// Corners arrive in world space and there is no model matrix, so quads in different places can
// share one draw call.
const char* const QuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec3 aUvShape;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec3 vUvShape;
out vec3 vWorld;
void main() {
    vColor = aColor;
    vUvShape = aUvShape;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// A shape of 0 keeps the plain rectangle. With 0.5 the disc is full out to half its radius, has
// half its alpha at 0.75 and none from 1 on, which covers the quad's corners. Fog also takes away
// alpha; otherwise a distant quad would stand out as a patch of fog colour.
const char* const QuadFragment = R"(
in vec4 vColor;
in vec3 vUvShape;
in vec3 vWorld;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
    vec4 color = vColor;
    if (vUvShape.z > 0.0) {
        // A soft disc: full in the middle, fading to nothing over the outer part of its radius.
        float r = length(vUvShape.xy * 2.0 - 1.0);
        color.a *= 1.0 - smoothstep(1.0 - vUvShape.z, 1.0, r);
    }
    float fog = clamp((length(vWorld - uCameraPosition) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    fragColor = vec4(mix(color.rgb, uFogColor, fog), color.a * (1.0 - fog));
}
)";

// Vertex ids 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), so no vertex buffer is
// needed. Depth is exactly the far plane, so the depth test must let equal values pass for the sky
// to show on a cleared buffer.
const char* const SkyVertex = R"(
out vec2 vNdc;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The view ray is rebuilt from the camera's axes and the tangents of its half angles. At or below
// the horizon the colour is uHorizon; the power makes it change quickly just above, so a height of
// 0.5 is already about 0.66 of the way to uTop.
const char* const SkyFragment = R"(
in vec2 vNdc;
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec2 uTanHalfFov;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(uForward + uRight * vNdc.x * uTanHalfFov.x + uUp * vNdc.y * uTanHalfFov.y);
    float t = pow(clamp(dir.y, 0.0, 1.0), 0.6);
    fragColor = vec4(mix(uHorizon, uTop, t), 1.0);
}
)";

}  // namespace crumple::platform::gl
