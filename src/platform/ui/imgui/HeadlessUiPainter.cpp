#include "platform/ui/imgui/HeadlessUiPainter.h"

#include <imgui.h>

#include <cstdint>
#include <map>
#include <string>

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/imgui/UiDrawDataBuilder.h"

namespace crumple::platform {

namespace {

/// Stands for the atlas's texture, which nothing uploads.
constexpr std::uintptr_t FontTexture = 1;

}  // namespace

struct HeadlessUiPainter::State {
    std::filesystem::path assetRoot;
    UiDrawDataBuilder builder;
    /// A stand-in id per image asset, or 0 for a missing file: the GL painter draws a missing
    /// image as a plain rectangle, and so must the lists built here.
    std::map<std::string, std::uintptr_t> textures;

    void* Texture(const std::string& name) {
        auto found = textures.find(name);
        if (found == textures.end()) {
            std::uintptr_t id = std::filesystem::is_regular_file(assetRoot / name)
                                    ? FontTexture + 1 + textures.size()
                                    : 0;
            found = textures.emplace(name, id).first;
        }
        return reinterpret_cast<void*>(found->second);
    }
};

HeadlessUiPainter::HeadlessUiPainter(std::filesystem::path assetRoot)
    : state_(std::make_unique<State>()) {
    state_->assetRoot = std::move(assetRoot);
}

HeadlessUiPainter::~HeadlessUiPainter() = default;

void HeadlessUiPainter::DrawOver(const Scene& scene, int width, int height) {
    State& s = *state_;
    UiDrawDataBuilder::CurrentContext current(s.builder);
    s.builder.LoadFonts(s.assetRoot, scene.GetEngine().GetLog());
    UiTextureLookup textures = [&s](const std::string& name) { return s.Texture(name); };
    UiAtlasUpload upload = [](int, int) { return reinterpret_cast<void*>(FontTexture); };
    UiAtlasPatch patch = [](int, int, int, int, const unsigned char*) {};
    last_ = {};
    ImDrawData* data = s.builder.Build(scene, width, height, textures, upload, patch);
    if (!data)
        return;
    last_.vertices = data->TotalVtxCount;
    last_.indices = data->TotalIdxCount;
    for (int i = 0; i < data->CmdListsCount; ++i)
        last_.commands += data->CmdLists[i]->CmdBuffer.Size;
}

}  // namespace crumple::platform
