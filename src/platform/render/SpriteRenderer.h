#pragma once

#include "platform/core/Color.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::platform {

/// A flat tinted quad in the world, such as a floating health bar, centred on its object and lying
/// in the object's x-y plane (scaled with it); drawn with blending from both sides while enabled.
class SpriteRenderer : public Renderer {
public:
    Color color = Color::White();
    float width = 1;   ///< along the object's x axis (m)
    float height = 1;  ///< along the object's y axis (m)
    /// Among sprites at the same distance, higher orders are drawn over lower ones.
    int sortingOrder = 0;
    float border = 0;  ///< a frame this wide around the quad, drawn just under it (m)
    Color borderColor = Color::White();

    Bounds WorldBounds() const override;

    static void DescribeFields(FieldList<SpriteRenderer>& fields);
};

}  // namespace crumple::platform
