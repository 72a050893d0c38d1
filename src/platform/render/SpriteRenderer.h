#pragma once

#include "platform/core/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::platform {

/// A flat coloured quad in the world, such as a floating health bar; drawn while enabled.
class SpriteRenderer : public Component {
public:
    Color color = Color::White();

    static void DescribeFields(FieldList<SpriteRenderer>& fields) {
        fields.Field("color", &SpriteRenderer::color);
    }
};

}  // namespace crumple::platform
