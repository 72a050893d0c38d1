#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::platform {

/// The soft shadow under a car, on a child object above the car: a dark blob laid on whatever
/// lies below it (its own layer excepted, so the car does not shadow itself), turned with the
/// object's heading. Its enabled flag (SetEnabled / IsEnabled) is the projector's switch.
class ShadowProjector : public Component {
public:
    float size = 4.5f;     ///< side of the projected square (m)
    float opacity = 0.6f;  ///< 0 to 1, right under the projector
    float farClip = 6.0f;  ///< how far below the projector the shadow still lands (m)

    static void DescribeFields(FieldList<ShadowProjector>& f);
};

}  // namespace crumple::platform
