#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace crumple::combat {

/// Sits on every car's root and holds the car's live hit effect, so that a car shows at most
/// one at a time.
class FxParticles : public platform::Component {
public:
    platform::Ref<platform::SceneObject> particle;  ///< the live hit effect, or none
};

}  // namespace crumple::combat
