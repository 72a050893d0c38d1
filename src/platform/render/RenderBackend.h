#pragma once

#include <cstddef>
#include <memory>

#include "platform/render/ScreenOverlay.h"

namespace crumple::platform {

struct DrawList;
class Scene;

/// Where frames go: a GPU through GL (in a window or offscreen) or nowhere. The scene's render
/// system hands it one draw list per frame.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// Size of the picture in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    /// Whether frames are drawn at all; the null backend skips building draw lists.
    virtual bool Draws() const = 0;
    virtual void Draw(const DrawList& list) = 0;
    /// Called instead of Draw on the frames of a backend that draws no picture: one that keeps
    /// an overlay anyway (the null backend, asked to) builds it here.
    virtual void DrawOverlayOnly(const Scene& scene) { (void)scene; }
    /// Mesh bytes sent to the GPU during the last Draw: 0 unless a mesh is new or changed.
    virtual std::size_t MeshBytesUploaded() const = 0;
    /// Draws `overlay` over every frame from now on (null: none). Backends that draw no
    /// picture drop it, except the null backend, which builds it alone.
    virtual void SetOverlay(std::unique_ptr<ScreenOverlay> overlay) { (void)overlay; }
    /// Whether the sun casts real shadows (a shadow map) in the frames drawn; while it does,
    /// the draw lists leave out the blob shadows under the cars.
    virtual bool DrawsShadowMaps() const { return false; }
    /// Shadow maps on (the "high" graphics quality) or off, back to the blobs and to light worked
    /// out at the vertices; backends that draw no picture ignore it.
    virtual void SetShadowMaps(bool on) { (void)on; }
    /// Whether its GL draws on the CPU (Mesa's llvmpipe), where the high quality cannot keep a
    /// smooth frame rate.
    virtual bool DrawsInSoftware() const { return false; }
};

}  // namespace crumple::platform
