#include "platform/ui/imgui/UiDrawDataBuilder.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <type_traits>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/imgui/FontFileCheck.h"

namespace crumple::platform {

namespace {

constexpr FontFace Faces[] = {FontFace::Regular, FontFace::Bold};

}  // namespace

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

void UiDrawDataBuilder::LoadFonts(const std::filesystem::path& assetRoot, Log& log) {
    if (fontsLoaded_)
        return;
    log_ = &log;
    for (FontFace face : Faces)
        fontFiles_[static_cast<int>(face)] = ReadFontFile(assetRoot / FontFile(face));
    auto usable = [this](FontFace face) {
        return fontFiles_[static_cast<int>(face)].fault.empty();
    };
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
        sources_[static_cast<int>(face)] = file;
    }
    // Every text the game writes itself (counts, prices, rewards) is printable ASCII: having it
    // from the start spares the atlas a new bake whenever a number changes.
    charsWanted_.assign(0x10000, false);
    for (unsigned c = 0x20; c <= 0x7E; ++c)
        charsWanted_[c] = true;
    fontsLoaded_ = true;
}

UiDrawDataBuilder::NewGlyphs UiDrawDataBuilder::NoteWantedGlyphs(
    const std::vector<UiElement>& elements) {
    NewGlyphs grown;
    for (const UiElement& element : elements) {
        const SceneObject* object = element.object.Get();
        if (!object)
            continue;
        for (const Text* text : object->GetComponents<Text>()) {
            float size = text->fontSize * element.pixelScale;
            if (text->text.empty() || size < 1 || !text->IsActiveAndEnabled())
                continue;
            bool& sized = sizesWanted_[static_cast<int>(text->font)][UiFonts::SizeIndex(size)];
            grown.atlas = grown.atlas || !sized;
            sized = true;
            std::set<unsigned>* outlined = nullptr;
            std::set<unsigned>* shown = nullptr;
            if (auto outline = UiFonts::OutlineOf(*text, element.pixelScale)) {
                auto [found, added] = outlinesWanted_.try_emplace(*outline);
                outlined = &found->second;
                shown = &outlinesShown_[*outline];
                // An outline comes with room for printable ASCII at its first bake, as the atlas
                // does, so that a changing text does not bake it again mid-game; but the largest
                // bake's texts are titles and counters, and its outlines take the most room: they
                // come with room for the digits, and letters as they show.
                if (added) {
                    bool largest = outline->size + 1 == UiFonts::BakedSizes.size();
                    for (unsigned c = largest ? '0' : 0x21; c <= (largest ? '9' : 0x7E); ++c)
                        outlined->insert(c);
                    grown.atlas = true;
                }
            }
            const char* at = text->text.data();
            const char* end = at + text->text.size();
            while (at < end) {
                unsigned c = 0;
                at += std::max(ImTextCharFromUtf8(&c, at, end), 1);
                if (c < charsWanted_.size() && !charsWanted_[c]) {
                    charsWanted_[c] = true;
                    grown.atlas = true;
                }
                if (outlined && c > ' ') {
                    if (outlined->insert(c).second)
                        grown.atlas = true;
                    if (shown->insert(c).second)
                        grown.outlines = true;
                }
            }
        }
    }
    return grown;
}

void UiDrawDataBuilder::BakeAtlas(const UiAtlasUpload& upload, const UiAtlasPatch& patch) {
    // ImGui reads a font's character ranges as pairs of first and last, ended by a zero, and
    // keeps pointing at them with the fonts.
    static_assert(std::is_same_v<ImWchar, std::uint16_t>);
    std::vector<std::uint16_t>& ranges = glyphRanges_;
    ranges.clear();
    for (unsigned c = 1; c < charsWanted_.size(); ++c) {
        if (!charsWanted_[c])
            continue;
        unsigned last = c;
        while (last + 1 < charsWanted_.size() && charsWanted_[last + 1])
            ++last;
        ranges.push_back(static_cast<std::uint16_t>(c));
        ranges.push_back(static_cast<std::uint16_t>(last));
        c = last;
    }
    ranges.push_back(0);
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    fonts_ = {};
    // The old outlines' glyphs are of no use to the new atlas: they go before ImGui builds it.
    outlines_ = {};
    // ImGui needs one font even when no text shows: its frames start from a default font.
    bool anyWanted = false;
    for (const auto& sizes : sizesWanted_)
        anyWanted = anyWanted || std::find(sizes.begin(), sizes.end(), true) != sizes.end();
    if (!anyWanted)
        sizesWanted_[static_cast<int>(FontFace::Regular)][0] = true;
    for (FontFace face : Faces) {
        const FontFileBytes* file = sources_[static_cast<int>(face)];
        auto& baked = face == FontFace::Bold ? fonts_.bold : fonts_.regular;
        for (std::size_t i = 0; i < UiFonts::BakedSizes.size(); ++i) {
            if (!sizesWanted_[static_cast<int>(face)][i])
                continue;
            ImFontConfig config;
            config.SizePixels = UiFonts::BakedSizes[i];
            if (file) {
                // ImGui copies bytes it does not own, a copy a font: it is handed them as its
                // own, and told afterwards they are not, so that it reads the builder's bytes
                // (kept for the next bake) and never frees them.
                config.FontDataOwnedByAtlas = true;
                baked[i] =
                    atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(file->bytes.data()),
                                               static_cast<int>(file->bytes.size()),
                                               config.SizePixels, &config, ranges.data());
                atlas.ConfigData.back().FontDataOwnedByAtlas = false;
            } else {
                baked[i] = atlas.AddFontDefault(&config);
            }
        }
    }
    unsigned char* pixels = nullptr;
    int builtWidth = 0, builtHeight = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &builtWidth, &builtHeight);
    UiAtlasSize size = outlines_.Build(atlas, outlinesWanted_, fonts_);
    // Written into the texture straight from ImGui's pixels and the outlines' bakes: the atlas
    // with its outlines is never whole on the CPU.
    atlas.SetTexID(upload(size.width, size.height));
    patch(0, 0, builtWidth, builtHeight, pixels);
    outlines_.BakeShown(outlinesShown_, patch);
    outlines_.KeepGlyphs();
    // The glyphs stay in the atlas for laying text out; its pixels live with the painter, and
    // the fonts' settings it was made from go (a bigger atlas is made afresh from the builder's).
    atlas.ClearTexData();
    atlas.ClearInputData();
    atlasBaked_ = true;
    if (log_) {
        log_->Write(LogLevel::Debug, "interface font atlas: " + std::to_string(atlas.Fonts.Size) +
                                         " fonts of " + std::to_string(ranges.size() / 2) +
                                         " character runs and " +
                                         std::to_string(fonts_.outlines.size()) + " outlines, " +
                                         std::to_string(size.width) + "x" +
                                         std::to_string(size.height) + " coverage");
    }
}

ImDrawData* UiDrawDataBuilder::Build(const Scene& scene, int width, int height,
                                     const UiTextureLookup& textures, const UiAtlasUpload& upload,
                                     const UiAtlasPatch& patch) {
    auto* ui = scene.GetSystem<UiSystem>();
    if (!ui || width <= 0 || height <= 0)
        return nullptr;
    Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
    if (!(ui->ScreenSize() == screen)) {
        ui->SetScreenSize(screen);
        ui->Layout();
    }
    // Baked before the frame starts: ImGui's frames need a built atlas.
    NewGlyphs wanted = NoteWantedGlyphs(ui->Elements());
    if (wanted.atlas || !atlasBaked_)
        BakeAtlas(upload, patch);
    else if (wanted.outlines)
        outlines_.BakeShown(outlinesShown_, patch);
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
