#include "platform/ui/imgui/UiDrawDataBuilder.h"

#include <imgui.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/imgui/FontFileCheck.h"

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

UiDrawDataBuilder::CurrentContext::~CurrentContext() {
    if (previous_)
        ImGui::SetCurrentContext(previous_);
}

void UiDrawDataBuilder::BakeFonts(const std::filesystem::path& assetRoot, Log& log) {
    if (fontsBaked_)
        return;
    constexpr FontFace Faces[] = {FontFace::Regular, FontFace::Bold};
    for (FontFace face : Faces)
        fontFiles_[static_cast<int>(face)] = ReadFontFile(assetRoot / FontFile(face));
    auto usable = [this](FontFace face) {
        return fontFiles_[static_cast<int>(face)].fault.empty();
    };
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    // Latin text plus the arrows, triangles and symbols the controls use as icons.
    static const ImWchar glyphs[] = {0x0020, 0x00FF, 0x2190, 0x21FF, 0x2500,
                                     0x25FF, 0x2600, 0x26FF, 0};
    for (FontFace face : Faces) {
        FontFace other = face == FontFace::Bold ? FontFace::Regular : FontFace::Bold;
        // A face that cannot be read borrows the other one, so that text keeps its shapes.
        FontFace source = usable(face) ? face : other;
        const FontFileBytes* file =
            usable(source) ? &fontFiles_[static_cast<int>(source)] : nullptr;
        if (!usable(face)) {
            log.Warning("interface font '" + (assetRoot / FontFile(face)).string() +
                        "' cannot be used: " + fontFiles_[static_cast<int>(face)].fault +
                        (file ? "; its text is drawn in the other face"
                              : "; text is drawn in ImGui's built-in font"));
        }
        auto& baked = face == FontFace::Bold ? fonts_.bold : fonts_.regular;
        for (std::size_t i = 0; i < UiFonts::BakedSizes.size(); ++i) {
            ImFontConfig config;
            config.SizePixels = UiFonts::BakedSizes[i];
            ImFont* font = nullptr;
            if (file) {
                // The bytes stay with the builder: every size of a face shares one copy.
                config.FontDataOwnedByAtlas = false;
                font = atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(file->bytes.data()),
                                                  static_cast<int>(file->bytes.size()),
                                                  config.SizePixels, &config, glyphs);
            } else {
                font = atlas.AddFontDefault(&config);
            }
            baked[i] = font;
        }
    }
    fontsBaked_ = true;
}

ImDrawData* UiDrawDataBuilder::Build(const Scene& scene, int width, int height,
                                     const UiTextureLookup& textures) {
    auto* ui = scene.GetSystem<UiSystem>();
    if (!ui || width <= 0 || height <= 0)
        return nullptr;
    Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
    if (!(ui->ScreenSize() == screen)) {
        ui->SetScreenSize(screen);
        ui->Layout();
    }
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {screen.x, screen.y};
    io.DisplayFramebufferScale = {1, 1};
    io.DeltaTime = 1.0f / 60;  // only ImGui's own widgets animate by it, and none are used
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    for (const UiElement& element : ui->Elements())
        DrawUiElement(list, element, fonts_, textures);
    ImGui::Render();
    return ImGui::GetDrawData();
}

}  // namespace crumple::platform
