#pragma once

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"

namespace crumple::combat {

/// Sits on every car's root and holds the car's live hit effect, so that a car shows at most
/// one at a time. A spent effect is switched off and kept, and the car's next hit shows it
/// again from the start: cars are hit all match long, and a clone per hit kept the heap busy.
class FxParticles : public platform::Component {
public:
    platform::Ref<platform::SceneObject> particle;  ///< the live hit effect, or none

    /// Shows `fx` at a world pose for `seconds` as `particle`, as a fresh clone would.
    void Show(const platform::TemplateRef& fx, platform::Vec3 position, platform::Quat rotation,
              float seconds);

    void OnFrame() override;
    void OnDisable() override;

private:
    /// Starts every particle effect of the kept effect over, as on a fresh clone.
    static void Restart(platform::SceneObject& effect);

    platform::Ref<platform::SceneObject> spare_;    ///< the spent effect, switched off
    const platform::SceneData* spareOf_ = nullptr;  ///< the template it was cloned from
    const platform::SceneData* particleOf_ = nullptr;
    double hideAt_ = 0;  ///< game time (s) at which `particle` is spent
};

}  // namespace crumple::combat
