#pragma once

#include "platform/core/Event.h"
#include "platform/render/model/ModelRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"

namespace crumple::combat {

class DeformableMesh;

/// A glass pane with its own deformable mesh: once the pane's damage passes `threshold` the
/// pane disappears for the rest of the match and its debris, if any, falls from where it was.
class CarGlass : public platform::Component {
public:
    static constexpr float DebrisSeconds = 5;
    /// Outward speed of the debris on top of the car's own, so it lands beside the car (m/s).
    static constexpr float DebrisBurstSpeed = 2.5f;

    float threshold = 0.1f;        ///< breaks when the pane's damage is strictly greater
    platform::ModelNodeRef glass;  ///< the pane's visible object, often a model node
    platform::TemplateRef debris;  ///< cloned when the pane breaks; optional

    /// Run after every application of changes to the pane's mesh.
    void CarGlass_OnDeform(DeformableMesh& deformable);
    /// Whether the pane has broken (its visible object is hidden).
    bool IsBroken() const { return glass.Get() && !glass.Get()->ActiveSelf(); }

    /// Subscribes once; a pane disabled later never reacts again, even when enabled anew.
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

    static void DescribeFields(platform::FieldList<CarGlass>& fields);

private:
    /// Gives the debris's bodies the car's velocity where they are, plus the outward burst:
    /// glass leaving a moving car does not stop dead in the air.
    void ThrowDebris(platform::SceneObject& pieces) const;

    platform::Ref<DeformableMesh> subscribed_;
    platform::Event<void(DeformableMesh&)>::Id subscription_ = 0;
};

}  // namespace crumple::combat
