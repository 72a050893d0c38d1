#pragma once

#include "platform/core/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Rect.h"

namespace crumple::platform {

/// Where an element sits instead of its RectTransform's place while its canvas is narrower than
/// `belowCanvasWidth`, as a phone held upright makes it: a panel laid out in columns for a wide
/// screen can stack them and grow taller there. The fields mean what the RectTransform's do.
/// Every element of a screen tests the same canvas width, so they all switch together.
class NarrowPlacement : public Component {
public:
    float belowCanvasWidth = 0;  ///< (reference pixels) it holds on canvases narrower; 0: never
    Vec2 anchorMin = {0, 0};
    Vec2 anchorMax = {1, 1};
    Vec2 pivot = {0.5f, 0.5f};
    Vec2 anchoredPosition = {0, 0};
    Vec2 sizeDelta = {0, 0};

    /// Whether it holds on a canvas of `canvas` (reference pixels).
    bool HoldsOn(const Rect& canvas) const { return canvas.width < belowCanvasWidth; }

    static void DescribeFields(FieldList<NarrowPlacement>& fields);
};

}  // namespace crumple::platform
