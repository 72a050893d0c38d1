#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/scene/FieldCodec.h"
#include "platform/ui/UiCodecs.h"

namespace crumple::platform {

float Canvas::ScaleFor(Vec2 screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1;
    // A portrait screen is measured as if turned on its side: its shorter side sets the scale,
    // so that labels keep the size they have on the same phone held in landscape.
    float longRef = std::max(referenceResolution.x, referenceResolution.y);
    float shortRef = std::min(referenceResolution.x, referenceResolution.y);
    float longSide = std::max(screen.x, screen.y), shortSide = std::min(screen.x, screen.y);
    return std::min(longSide / longRef, shortSide / shortRef);
}

Rect Canvas::CanvasRect(Vec2 screen) const {
    float scale = ScaleFor(screen);
    if (scale <= 0)
        return {0, 0, referenceResolution.x, referenceResolution.y};
    // With 1280 × 720 on a 2400 × 1080 screen the scale is min(1.875, 1.5) = 1.5 and the canvas
    // 1600 × 720.
    return {0, 0, screen.x / scale, screen.y / scale};
}

Vec2 Canvas::ReferenceToScreen(Vec2 reference, Vec2 screen) const {
    Rect canvas = CanvasRect(screen);
    // There the margin is (160, 0), so reference x 0 lands on pixel 240.
    Vec2 margin = (canvas.Size() - referenceResolution) * 0.5f;
    return (reference + margin) * ScaleFor(screen);
}

void Canvas::DescribeFields(FieldList<Canvas>& fields) {
    fields.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("sortOrder", &Canvas::sortOrder);
}

}  // namespace crumple::platform
