#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::platform {

/// The ears of the scene, on the main camera. Without one the scene listens from the object
/// tagged "MainCamera", or from the world's origin.
class AudioListener : public Component {
public:
    static void DescribeFields(FieldList<AudioListener>&) {}
};

}  // namespace crumple::platform
