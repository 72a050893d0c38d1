#pragma once

#include "platform/render/Matrix4.h"

namespace crumple::platform {

struct FrameView;

/// The sun's view for a shadow map: an orthographic box along the light around what the camera
/// sees of the ground nearby. A camera low behind a car covers the next 60 m or so, a high one
/// (the overview) the whole yard; the box moves in whole texels of the map, so that shadows do
/// not crawl as the camera follows a car.
struct ShadowView {
    Matrix4 viewProjection;  ///< world to the map's clip space (x, y, depth all -1 to 1)
    float depthRange = 1;    ///< metres from the near to the far side of the box along the light
    float radius = 1;        ///< half the side of the box across the light (m)

    /// The box for the camera and sun of `frame`, on a square map of `mapSize` texels.
    static ShadowView Fit(const FrameView& frame, int mapSize);
    /// How far ahead of a camera at `height` metres above the ground shadows are drawn (m).
    static float ReachFor(float height);
};

}  // namespace crumple::platform
