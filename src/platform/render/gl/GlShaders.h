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
extern const char* const LitVertex;
extern const char* const LitFragment;
extern const char* const QuadVertex;
extern const char* const QuadFragment;
extern const char* const SkyVertex;
extern const char* const SkyFragment;

}  // namespace crumple::platform::gl
