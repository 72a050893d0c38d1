#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::platform {

/// A particle effect such as smoke or fire. The game only switches its emission; the renderer
/// draws particles while it emits.
class ParticleSystem : public Component {
public:
    bool emitting = true;  ///< whether new particles are born
    float rate = 10;       ///< particles per second while emitting

    static void DescribeFields(FieldList<ParticleSystem>& fields) {
        fields.Field("emitting", &ParticleSystem::emitting).Field("rate", &ParticleSystem::rate);
    }
};

}  // namespace crumple::platform
