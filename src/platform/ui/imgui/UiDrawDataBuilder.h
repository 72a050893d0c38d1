#pragma once

#include <filesystem>
#include <memory>

#include "platform/ui/imgui/FontFileCheck.h"
#include "platform/ui/imgui/UiDrawing.h"

struct ImDrawData;
struct ImGuiContext;

namespace crumple::platform {

class Log;
class Scene;

/// Turns a scene's laid-out interface into one frame of Dear ImGui draw data, on the CPU: the
/// part of drawing the interface that every painter shares, whatever draws the lists afterwards.
/// It owns its ImGui context and the font atlas with both faces baked into it.
class UiDrawDataBuilder {
public:
    UiDrawDataBuilder();
    ~UiDrawDataBuilder();
    UiDrawDataBuilder(const UiDrawDataBuilder&) = delete;
    UiDrawDataBuilder& operator=(const UiDrawDataBuilder&) = delete;

    /// Makes the builder's context current while it lives, for the painter's own ImGui calls
    /// (a renderer backend), and puts back the one that was current before.
    class CurrentContext {
    public:
        explicit CurrentContext(UiDrawDataBuilder& builder);
        ~CurrentContext();
        CurrentContext(const CurrentContext&) = delete;
        CurrentContext& operator=(const CurrentContext&) = delete;

    private:
        ImGuiContext* previous_;
    };

    /// Adds both faces, read from the asset folder, at every baked size to the atlas, once. A face
    /// whose file is missing or damaged is drawn in the other face, or in ImGui's own font when
    /// both are unusable, with a warning naming the file and the fault, so the interface still
    /// reads. Call it with the context current, before a renderer backend builds its font texture.
    void BakeFonts(const std::filesystem::path& assetRoot, Log& log);

    /// Lays the interface of `scene` out for a `width` × `height` picture when it was laid out
    /// for another, and builds its draw data; null when the scene has no interface. The context
    /// must be current, the fonts baked, and the atlas built (by a renderer backend's new frame,
    /// or by the caller when nothing will draw it). The data lives until the next call.
    ImDrawData* Build(const Scene& scene, int width, int height, const UiTextureLookup& textures);

private:
    ImGuiContext* context_ = nullptr;
    bool fontsBaked_ = false;
    UiFonts fonts_;
    FontFileBytes fontFiles_[2];  ///< by face; the atlas reads them until it is destroyed
};

}  // namespace crumple::platform
