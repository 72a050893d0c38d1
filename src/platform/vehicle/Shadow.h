#pragma once

#include "platform/render/ShadowProjector.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"

namespace crumple::platform {

/// On a car's root: names the projector of the car's shadow, which the car switches off while it
/// lies on its side or roof.
class Shadow : public Component {
public:
    Ref<ShadowProjector> projShadow;  ///< on a child object; may be destroyed at any time

    static void DescribeFields(FieldList<Shadow>& f);
};

}  // namespace crumple::platform
