#pragma once

#include <memory>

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

    /// Adds both faces at every baked size to the atlas, once; a face whose file is missing falls
    /// back to ImGui's own font, with one warning, so the interface still reads. Call it with the
    /// context current, before a renderer backend builds its font texture.
    void BakeFonts(Log& log);

    /// Lays the interface of `scene` out for a `width` × `height` picture when it was laid out
    /// for another, and builds its draw data; null when the scene has no interface. The context
    /// must be current, the fonts baked, and the atlas built (by a renderer backend's new frame,
    /// or by the caller when nothing will draw it). The data lives until the next call.
    ImDrawData* Build(const Scene& scene, int width, int height, const UiTextureLookup& textures);

private:
    ImGuiContext* context_ = nullptr;
    bool fontsBaked_ = false;
    UiFonts fonts_;
};

}  // namespace crumple::platform
