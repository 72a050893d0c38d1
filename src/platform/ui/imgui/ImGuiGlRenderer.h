#pragma once

struct ImDrawData;

namespace crumple::platform {

/// Draws Dear ImGui's draw data into the bound framebuffer, the same on OpenGL 3.3 core, on
/// OpenGL ES 3.0 and on WebGL 2: one pair of shaders whose first lines follow the context, and
/// only calls all three share. The font atlas is kept as a one-channel texture (a quarter of
/// an RGBA one, which matters in a phone's or a browser's memory). Make it, use it and destroy
/// it with the same GL context current, and ImGui's context current.
class ImGuiGlRenderer {
public:
    /// Links the shaders. Throws RenderError when a shader does not compile.
    ImGuiGlRenderer();
    ~ImGuiGlRenderer();
    ImGuiGlRenderer(const ImGuiGlRenderer&) = delete;
    ImGuiGlRenderer& operator=(const ImGuiGlRenderer&) = delete;

    /// Makes a font atlas texture of `width` × `height` texels of no coverage in place of the
    /// last one, and returns it as ImGui names textures; its pixels come by PatchFontTexture.
    void* ReplaceFontTexture(int width, int height);
    /// Writes `width` × `height` bytes of coverage (tightly packed rows) into the font atlas's
    /// texture at `x`, `y`.
    void PatchFontTexture(int x, int y, int width, int height, const unsigned char* coverage);

    /// Draws over a `width` × `height` framebuffer and leaves the GL state as it found it.
    void Render(const ImDrawData& data, int width, int height);

    /// A new texture for the interface's images and glyphs: tightly packed rows of RGBA, or of
    /// coverage alone when `coverageOnly` (or null pixels, for a texture written later), filtered
    /// linearly and clamped at the edges. The texture bound before is bound again.
    static unsigned UploadTexture(int width, int height, bool coverageOnly, const void* pixels);

private:
    unsigned program_ = 0, vao_ = 0, vertices_ = 0, indices_ = 0, fontTexture_ = 0;
    int projection_ = -1, texture_ = -1, alphaOnly_ = -1;
};

}  // namespace crumple::platform
