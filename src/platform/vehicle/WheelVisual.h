#pragma once

#include "platform/core/Quat.h"
#include "platform/render/model/ModelRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/vehicle/WheelCollider.h"

namespace crumple::platform {

/// Puts a wheel's visual, a node of the car's model, where the physics has the wheel: down the
/// suspension from the mount, steered and spun. On the wheel's object, next to its
/// WheelCollider; until the first physics step the visual keeps the model's parked pose.
class WheelVisual : public Component {
public:
    ModelNodeRef visual;  ///< the node drawn as this wheel, e.g. "Sedan/Visual/Wheels/FL"

    void OnLateFrame() override;

    static void DescribeFields(FieldList<WheelVisual>& fields);

private:
    bool Bind();

    Ref<SceneObject> node_;
    Quat rest_ = Quat::Identity();  ///< the node's rotation relative to the mount when bound
};

}  // namespace crumple::platform
