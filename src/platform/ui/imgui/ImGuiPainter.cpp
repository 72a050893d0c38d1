/*
 * Draws a scene's interface over the picture with GL. The builder makes ImGui's draw data and
 * calls back for what lives on the GPU: images by name, a new atlas texture, patches to it; the
 * renderer then draws the result. DrawOver keeps the builder's ImGui context current throughout,
 * as fonts, renderer and frame all work on that one.
 */
#include "platform/ui/imgui/ImGuiPainter.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <stb_image.h>

#include <cstdint>
#include <map>
#include <string>

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/imgui/ImGuiGlRenderer.h"
#include "platform/ui/imgui/UiDrawDataBuilder.h"

namespace crumple::platform {

struct ImGuiPainter::State {
    std::filesystem::path assetRoot;
    UiDrawDataBuilder builder;
    std::unique_ptr<ImGuiGlRenderer> renderer;  ///< made with the fonts, on the first frame
    std::map<std::string, GLuint> textures;     ///< 0 for an image that failed to load

    // Each name is tried once: a failure is stored as 0, so the warning is not repeated and the
    // file is not opened again every frame.
    void* Texture(const std::string& name, Log& log) {
        auto found = textures.find(name);
        if (found != textures.end())
            return found->second
                       ? reinterpret_cast<void*>(static_cast<std::uintptr_t>(found->second))
                       : nullptr;
        GLuint id = 0;
        std::filesystem::path file = assetRoot / name;
        int width = 0, height = 0, channels = 0;
        // The last argument asks for four channels whatever the file has, to match the RGBA rows
        // UploadTexture reads.
        stbi_uc* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
        if (!pixels) {
            log.Warning("interface image '" + name + "' (" + file.string() +
                        ") cannot be read: " + stbi_failure_reason());
        } else {
            id = ImGuiGlRenderer::UploadTexture(width, height, false, pixels);
            stbi_image_free(pixels);
        }
        textures[name] = id;
        return id ? reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)) : nullptr;
    }
};

ImGuiPainter::ImGuiPainter(std::filesystem::path assetRoot) : state_(std::make_unique<State>()) {
    state_->assetRoot = std::move(assetRoot);
}

ImGuiPainter::~ImGuiPainter() {
    UiDrawDataBuilder::CurrentContext current(state_->builder);
    for (auto& [name, id] : state_->textures) {
        if (id)
            glDeleteTextures(1, &id);
    }
    // Destroyed here and not with State, because by then `current` has ended and the builder's
    // ImGui context may no longer be current.
    state_->renderer.reset();
}

void ImGuiPainter::DrawOver(const Scene& scene, int width, int height) {
    Log& log = scene.GetEngine().GetLog();
    State& s = *state_;
    UiDrawDataBuilder::CurrentContext current(s.builder);
    // The renderer must exist before Build, whose atlas callbacks use it. If making it throws, it
    // stays null and the next frame tries again.
    if (!s.renderer) {
        s.builder.LoadFonts(s.assetRoot, log);
        s.renderer = std::make_unique<ImGuiGlRenderer>();
    }
    UiTextureLookup textures = [&s, &log](const std::string& name) { return s.Texture(name, log); };
    UiAtlasUpload upload = [&s](int atlasWidth, int atlasHeight) {
        return s.renderer->ReplaceFontTexture(atlasWidth, atlasHeight);
    };
    UiAtlasPatch patch = [&s](int x, int y, int patchWidth, int patchHeight,
                              const unsigned char* coverage) {
        s.renderer->PatchFontTexture(x, y, patchWidth, patchHeight, coverage);
    };
    // Build gives null for a scene without a UiSystem or for an empty size, and then nothing is
    // drawn.
    if (ImDrawData* data = s.builder.Build(scene, width, height, textures, upload, patch))
        s.renderer->Render(*data, width, height);
}

}  // namespace crumple::platform
