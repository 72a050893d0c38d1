#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::platform {

/// The soft shadow projected under a car, on a child object of the car. Only data for now; the
/// renderer will draw it. Its enabled flag (SetEnabled / IsEnabled) is the projector's switch.
class ShadowProjector : public Component {
public:
    float size = 4.5f;     ///< side of the projected square (m)
    float opacity = 0.6f;  ///< 0 to 1
    float farClip = 3.0f;  ///< how far below the projector the shadow still lands (m)

    static void DescribeFields(FieldList<ShadowProjector>& f) {
        f.Field("size", &ShadowProjector::size)
            .Field("opacity", &ShadowProjector::opacity)
            .Field("farClip", &ShadowProjector::farClip);
    }
};

}  // namespace crumple::platform
