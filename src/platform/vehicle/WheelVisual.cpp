/*
 * Poses the drawn wheel from the wheel's last reported physics state in each late frame. The first
 * frame that finds the model node binds it; after that the pose is computed afresh from mount and
 * state, so no error builds up from frame to frame.
 */
#include "platform/vehicle/WheelVisual.h"

#include "platform/scene/Engine.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace crumple::platform {

bool WheelVisual::Bind() {
    if (node_)
        return true;
    // The model builds its nodes when it is created, so the node is looked up late.
    SceneObject* node = visual.Get();
    if (!node)
        return false;
    node_ = node;
    // Has to be measured before this component first turns the node, or steering and spin would
    // become part of the rest pose.
    rest_ = GetTransform().Rotation().Inverse() * node->GetTransform().Rotation();
    return true;
}

void WheelVisual::OnLateFrame() {
    if (!GetScene().GetEngine().Presents())
        return;
    auto* wheel = Object().GetComponent<WheelCollider>();
    if (!wheel || !Bind())
        return;
    const WheelState& state = wheel->State();
    if (state.suspensionLength <= 0)
        return;  // no physics step has reported yet
    const Transform& mount = GetTransform();
    Vec3 centre = mount.Position() - mount.Up() * state.suspensionLength;
    // Applied right to left: rest pose, spin about the axle, steering about the mount's up, then
    // the mount's own rotation. With both angles 0 the node keeps the rotation it had to the mount
    // at binding.
    Quat turn = mount.Rotation() * Quat::AngleAxis(state.steerDegrees, Vec3::Up()) *
                Quat::AngleAxis(state.SpinDegrees(), Vec3::Right()) * rest_;
    node_->GetTransform().SetPositionAndRotation(centre, turn);
}

void WheelVisual::DescribeFields(FieldList<WheelVisual>& fields) {
    fields.Field("visual", &WheelVisual::visual);
}

}  // namespace crumple::platform
