#pragma once

#include "platform/core/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::platform {

/// An interface image; drawn filled from the left up to `fillAmount` of its width.
class Image : public Component {
public:
    Color color = Color::White();
    float fillAmount = 1;  ///< 0 to 1

    static void DescribeFields(FieldList<Image>& fields) {
        fields.Field("color", &Image::color).Field("fillAmount", &Image::fillAmount);
    }
};

}  // namespace crumple::platform
