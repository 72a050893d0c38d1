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
#include "platform/ui/UiSystem.h"
#include "platform/ui/imgui/UiDrawing.h"

namespace crumple::platform {

struct ImGuiPainter::State {
    std::filesystem::path assetRoot;
    ImGuiContext* context = nullptr;
    bool started = false;      ///< fonts baked and the GL backend made, on the first frame
    bool unsupported = false;  ///< an OpenGL ES context: this build's backend speaks desktop GL
    UiFonts fonts;
    std::map<std::string, GLuint> textures;  ///< 0 for an image that failed to load

    /// Bakes both faces at every size; a face whose file is missing falls back to ImGui's own
    /// font, with one warning, so the interface still reads.
    void BakeFonts(Log& log) {
        ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
        // Latin text plus the arrows, triangles and symbols the controls use as icons.
        static const ImWchar glyphs[] = {0x0020, 0x00FF, 0x2190, 0x21FF, 0x2500, 0x25FF,
                                         0x2600, 0x26FF, 0};
        for (FontFace face : {FontFace::Regular, FontFace::Bold}) {
            const char* file = FontFile(face);
            bool present = std::filesystem::is_regular_file(file);
            if (!present)
                log.Warning(std::string("interface font '") + file +
                            "' is missing (install fonts-dejavu-core); using a fallback");
            auto& baked = face == FontFace::Bold ? fonts.bold : fonts.regular;
            for (std::size_t i = 0; i < UiFonts::BakedSizes.size(); ++i) {
                float size = UiFonts::BakedSizes[i];
                ImFont* font = present ? atlas.AddFontFromFileTTF(file, size, nullptr, glyphs) : nullptr;
                if (!font) {
                    ImFontConfig config;
                    config.SizePixels = size;
                    font = atlas.AddFontDefault(&config);
                }
                baked[i] = font;
            }
        }
    }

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
    ImGuiContext* previous = ImGui::GetCurrentContext();
    state_->context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Nothing of ImGui's own windows is used: no layout file, no log file.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::SetCurrentContext(previous ? previous : state_->context);
}

ImGuiPainter::~ImGuiPainter() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(state_->context);
    for (auto& [name, id] : state_->textures) {
        if (id)
            glDeleteTextures(1, &id);
    }
    if (state_->started)
        ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(state_->context);
    if (previous != state_->context)
        ImGui::SetCurrentContext(previous);
}

void ImGuiPainter::DrawOver(const Scene& scene, int width, int height) {
    auto* ui = scene.GetSystem<UiSystem>();
    if (!ui || width <= 0 || height <= 0)
        return;
    Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
    if (!(ui->ScreenSize() == screen)) {
        ui->SetScreenSize(screen);
        ui->Layout();
    }
    Log& log = scene.GetEngine().GetLog();
    State& s = *state_;
    if (!s.started && !epoxy_is_desktop_gl()) {
        // The backend sources are built for desktop GL and would call what ES lacks.
        if (!s.unsupported)
            log.Warning("the interface is not drawn on OpenGL ES in this build");
        s.unsupported = true;
        return;
    }
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(state_->context);
    if (!s.started) {
        s.BakeFonts(log);
        // The GL 3.3 core and GLES 3.0 shaders share one body; the backend picks it by number.
        ImGui_ImplOpenGL3_Init("#version 330 core");
        s.started = true;
    }
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {screen.x, screen.y};
    io.DisplayFramebufferScale = {1, 1};
    io.DeltaTime = 1.0f / 60;  // only ImGui's own widgets animate by it, and none are used
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    UiTextureLookup textures = [&s, &log](const std::string& name) { return s.Texture(name, log); };
    for (const UiElement& element : ui->Elements())
        DrawUiElement(list, element, s.fonts, textures);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    if (previous && previous != state_->context)
        ImGui::SetCurrentContext(previous);
}

}  // namespace crumple::platform
