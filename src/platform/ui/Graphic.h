#pragma once

#include "platform/core/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::platform {

/// Something the interface draws in its object's rectangle: a text, an image or a raw image.
class Graphic : public Component {
public:
    Color color = Color::White();  ///< tint, multiplied with the element's alpha when drawn
    /// Whether a touch on it stops there: a menu panel keeps presses off the HUD behind it.
    bool raycastTarget = false;

    /// The fields every graphic shares; each graphic type lists them first in its own.
    template <class T>
    static FieldList<T>& DescribeGraphicFields(FieldList<T>& fields) {
        return fields.Field("color", &Graphic::color)
            .Field("raycastTarget", &Graphic::raycastTarget);
    }
};

}  // namespace crumple::platform
