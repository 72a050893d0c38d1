/*
 * Builds one frame of ImGui draw data from the elements that UiSystem has laid out, using a
 * context and fonts of its own. BakeFonts and Build act on whichever ImGui context is current, so
 * a painter holds a CurrentContext around both. The fonts are added first, the atlas is then built
 * by the painter or its backend, and Build can follow on each frame.
 */
#include "platform/ui/imgui/UiDrawDataBuilder.h"

#include <imgui.h>

#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiSystem.h"

namespace crumple::platform {

UiDrawDataBuilder::UiDrawDataBuilder() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Nothing of ImGui's own windows is used: no layout file, no log file.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::SetCurrentContext(previous ? previous : context_);
}

// If this context was itself the current one, it must not be set again, as the pointer now refers
// to destroyed memory.
UiDrawDataBuilder::~UiDrawDataBuilder() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::DestroyContext(context_);
    if (previous != context_)
        ImGui::SetCurrentContext(previous);
}

UiDrawDataBuilder::CurrentContext::CurrentContext(UiDrawDataBuilder& builder)
    : previous_(ImGui::GetCurrentContext()) {
    ImGui::SetCurrentContext(builder.context_);
}

// When no context was current before, the builder's stays current.
UiDrawDataBuilder::CurrentContext::~CurrentContext() {
    if (previous_)
        ImGui::SetCurrentContext(previous_);
}

void UiDrawDataBuilder::BakeFonts(Log& log) {
    if (fontsBaked_)
        return;
    // The glyph table holds inclusive first and last pairs ended by 0. It is static because the
    // atlas keeps the pointer and reads it when it is built, after this function has returned.
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    // Latin text plus the arrows, triangles and symbols the controls use as icons.
    static const ImWchar glyphs[] = {0x0020, 0x00FF, 0x2190, 0x21FF, 0x2500,
                                     0x25FF, 0x2600, 0x26FF, 0};
    for (FontFace face : {FontFace::Regular, FontFace::Bold}) {
        const char* file = FontFile(face);
        // Testing once per face gives one warning rather than one per size, and avoids asking
        // ImGui to open a file that is not there.
        bool present = std::filesystem::is_regular_file(file);
        if (!present)
            log.Warning(std::string("interface font '") + file +
                        "' is missing (install fonts-dejavu-core); using a fallback");
        auto& baked = face == FontFace::Bold ? fonts_.bold : fonts_.regular;
        for (std::size_t i = 0; i < UiFonts::BakedSizes.size(); ++i) {
            float size = UiFonts::BakedSizes[i];
            ImFont* font =
                present ? atlas.AddFontFromFileTTF(file, size, nullptr, glyphs) : nullptr;
            // This also catches a file that exists but cannot be loaded. The fallback takes the
            // same size, so entry i still matches BakedSizes[i].
            if (!font) {
                ImFontConfig config;
                config.SizePixels = size;
                font = atlas.AddFontDefault(&config);
            }
            baked[i] = font;
        }
    }
    fontsBaked_ = true;
}

// The early return comes before NewFrame, so no ImGui frame is left open.
ImDrawData* UiDrawDataBuilder::Build(const Scene& scene, int width, int height,
                                     const UiTextureLookup& textures) {
    auto* ui = scene.GetSystem<UiSystem>();
    if (!ui || width <= 0 || height <= 0)
        return nullptr;
    Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
    // A change from 1280 × 720 to 1920 × 1080 lays out again at once; at an unchanged size the
    // existing layout is reused.
    if (!(ui->ScreenSize() == screen)) {
        ui->SetScreenSize(screen);
        ui->Layout();
    }
    ImGuiIO& io = ImGui::GetIO();
    // One ImGui unit is one pixel here, so element rectangles need no conversion.
    io.DisplaySize = {screen.x, screen.y};
    io.DisplayFramebufferScale = {1, 1};
    io.DeltaTime = 1.0f / 60;  // only ImGui's own widgets animate by it, and none are used
    ImGui::NewFrame();
    // The background list needs no ImGui window, and adding elements in layout order puts later
    // ones on top.
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    for (const UiElement& element : ui->Elements())
        DrawUiElement(list, element, fonts_, textures);
    ImGui::Render();
    return ImGui::GetDrawData();
}

}  // namespace crumple::platform
