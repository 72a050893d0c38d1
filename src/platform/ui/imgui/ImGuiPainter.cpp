#include "platform/ui/imgui/ImGuiPainter.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <stb_image.h>

#include <cstdint>
#include <map>
#include <string>

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/imgui/UiDrawDataBuilder.h"

namespace crumple::platform {

struct ImGuiPainter::State {
    std::filesystem::path assetRoot;
    UiDrawDataBuilder builder;
    bool started = false;      ///< fonts baked and the GL backend made, on the first frame
    bool unsupported = false;  ///< an OpenGL ES context: this build's backend speaks desktop GL
    std::map<std::string, GLuint> textures;  ///< 0 for an image that failed to load

    void* Texture(const std::string& name, Log& log) {
        auto found = textures.find(name);
        if (found != textures.end())
            return found->second
                       ? reinterpret_cast<void*>(static_cast<std::uintptr_t>(found->second))
                       : nullptr;
        GLuint id = 0;
        std::filesystem::path file = assetRoot / name;
        int width = 0, height = 0, channels = 0;
        stbi_uc* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
        if (!pixels) {
            log.Warning("interface image '" + name + "' (" + file.string() +
                        ") cannot be read: " + stbi_failure_reason());
        } else {
            glGenTextures(1, &id);
            glBindTexture(GL_TEXTURE_2D, id);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         pixels);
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
    if (state_->started)
        ImGui_ImplOpenGL3_Shutdown();
}

void ImGuiPainter::DrawOver(const Scene& scene, int width, int height) {
    Log& log = scene.GetEngine().GetLog();
    State& s = *state_;
    if (!s.started && !epoxy_is_desktop_gl()) {
        // The backend sources are built for desktop GL and would call what ES lacks.
        if (!s.unsupported)
            log.Warning("the interface is not drawn on OpenGL ES in this build");
        s.unsupported = true;
        return;
    }
    UiDrawDataBuilder::CurrentContext current(s.builder);
    if (!s.started) {
        s.builder.BakeFonts(s.assetRoot, log);
        // The GL 3.3 core and GLES 3.0 shaders share one body; the backend picks it by number.
        ImGui_ImplOpenGL3_Init("#version 330 core");
        s.started = true;
    }
    // The backend's new frame builds the atlas into its font texture the first time.
    ImGui_ImplOpenGL3_NewFrame();
    UiTextureLookup textures = [&s, &log](const std::string& name) { return s.Texture(name, log); };
    if (ImDrawData* data = s.builder.Build(scene, width, height, textures))
        ImGui_ImplOpenGL3_RenderDrawData(data);
}

}  // namespace crumple::platform
