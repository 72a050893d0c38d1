#pragma once

#include <string>

namespace crumple::platform::gl {

/// Which GLSL the context speaks. The shaders are written once in the common subset of
/// GLSL 3.30 core and GLSL ES 3.00; only the first lines differ.
enum class GlslDialect { Core330, Es300 };

/// A linked program; throws RenderError with the compiler's log when a stage fails.
unsigned LinkProgram(GlslDialect dialect, const char* vertexBody, const char* fragmentBody,
                     const std::string& name);

/// The shaders of the renderer: lit meshes, blended quads (sprites, particles, shadows), sky.
/// The lit fragment shader lights each pixel; `#define TEXTURED` adds the material's texture,
/// `#define SHADOWED` the sun's shadow map.
extern const char* const LitVertex;
extern const char* const LitFragment;
/// Lit meshes for the low graphics quality: light and fog worked out at the vertices, no
/// highlight, so that a pixel costs little more than its texture read; `TEXTURED` as above.
extern const char* const VertexLitVertex;
extern const char* const VertexLitFragment;
extern const char* const QuadVertex;
extern const char* const QuadFragment;
extern const char* const SkyVertex;
extern const char* const SkyFragment;

}  // namespace crumple::platform::gl
